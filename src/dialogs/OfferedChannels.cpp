#include "OfferedChannels.h"

#include "FileServices.h"
#include "ImportedChannels.h"
#include "Resources.h"
#include "WizardData.h"

namespace tw {

namespace {

constexpr int kCatalogType = 121;
constexpr int kCatalogNumber = 1017;

OptionalText SourceText(const WizardData& data) {
  if (data.sourceIsCatalog) return ReadResourceText(kCatalogType, kCatalogNumber);
  return FileExists(data.opmlPath) ? ReadTextFile(data.opmlPath) : std::nullopt;
}

}  // namespace

bool ReadOfferedChannels(WizardData& data, ChannelStore& store, PasswordProtector& passwords) {
  data.parsed.clear();
  const OptionalText text = SourceText(data);
  return text && ReadImportedChannels(*text, data.parsed, store, passwords);
}

}  // namespace tw
