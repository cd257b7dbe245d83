#include "OfferedChannels.h"

#include <algorithm>
#include <cstdint>

#include "ChannelStore.h"
#include "ChannelsFile.h"
#include "FileServices.h"
#include "Resources.h"
#include "WizardData.h"
#include "XmlDocument.h"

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
  if (!text || text->empty()) return false;
  // A file's "nextID" below the IDs the store has handed out would hand them out again, and IDs
  // name files that two channels must never share.
  const std::int32_t firstUnusedId = store.nextID;
  XmlDocument document;
  const bool read =
      document.LoadText(*text) && ReadChannelsFile(document, data.parsed, store, passwords);
  store.nextID = std::max(store.nextID, firstUnusedId);
  if (!read) data.parsed.clear();
  return read;
}

}  // namespace tw
