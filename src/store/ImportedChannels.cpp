#include "ImportedChannels.h"

#include <algorithm>
#include <cstdint>

#include "ChannelStore.h"
#include "ChannelsFile.h"
#include "XmlDocument.h"

namespace tw {

bool ReadImportedChannels(std::u16string_view text, CategoryList& parsed, ChannelStore& store,
                          PasswordProtector& passwords) {
  parsed.clear();
  // A file's "nextID" below the IDs the store has handed out would hand them out again, and IDs
  // name files that two channels must never share.
  const std::int32_t firstUnusedId = store.nextID;
  XmlDocument document;
  const bool read = document.LoadText(text) && ReadChannelsFile(document, parsed, store, passwords);
  store.nextID = std::max(store.nextID, firstUnusedId);
  if (!read) parsed.clear();
  return read;
}

}  // namespace tw
