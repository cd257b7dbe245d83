/*
 * Fills the wizard's shared channel list from an embedded resource or a file on disk, each with
 * its own reader; text that cannot be had gives false and an empty list, since it is cleared
 * before either source is tried.
 */
#include "OfferedChannels.h"

#include <optional>
#include <string>

#include "FileServices.h"
#include "ImportedChannels.h"
#include "Resources.h"
#include "WizardData.h"

namespace tw {

namespace {

constexpr int kCatalogType = 121;
constexpr int kCatalogNumber = 1017;

}  // namespace

bool ReadOfferedChannels(WizardData& data, const ChannelStore& store,
                         PasswordProtector& passwords) {
  data.parsed.clear();
  if (data.sourceIsCatalog) {
    const OptionalText catalog = ReadResourceText(kCatalogType, kCatalogNumber);
    return catalog && ReadImportedChannels(*catalog, data.parsed, store, passwords);
  }
  const std::optional<std::string> file =
      FileExists(data.opmlPath) ? ReadWholeFile(data.opmlPath) : std::nullopt;
  return file && ReadImportedFile(*file, data.parsed, store, passwords);
}

}  // namespace tw
