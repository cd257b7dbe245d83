#include "ImportedChannels.h"

#include <algorithm>
#include <cstdint>

#include "ChannelStore.h"
#include "ChannelsFile.h"
#include "XmlDocument.h"

namespace tw {

namespace {

template <typename Load>
bool ReadLoaded(Load&& load, CategoryList& parsed, ChannelStore& store,
                PasswordProtector& passwords) {
  parsed.clear();
  // A file's "nextID" below the IDs the store has handed out would hand them out again, and IDs
  // name files that two channels must never share.
  const std::int32_t firstUnusedId = store.nextID;
  XmlDocument document;
  const bool read = load(document) && ReadChannelsFile(document, parsed, store, passwords);
  store.nextID = std::max(store.nextID, firstUnusedId);
  if (!read) parsed.clear();
  return read;
}

}  // namespace

bool ReadImportedChannels(std::u16string_view text, CategoryList& parsed, ChannelStore& store,
                          PasswordProtector& passwords) {
  return ReadLoaded([&](XmlDocument& document) { return document.LoadText(text); }, parsed, store,
                    passwords);
}

bool ReadImportedFile(std::string_view bytes, CategoryList& parsed, ChannelStore& store,
                      PasswordProtector& passwords) {
  return ReadLoaded([&](XmlDocument& document) { return document.LoadBytes(bytes); }, parsed, store,
                    passwords);
}

}  // namespace tw
