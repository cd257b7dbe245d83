#include "ImportedChannels.h"

#include "ChannelStore.h"
#include "ChannelsFile.h"
#include "XmlDocument.h"

namespace tw {

namespace {

// The scratch store starts from the store's settings, so that channels of the file without an ID
// are numbered from the store's counter on unless the file's head sets another. The store's own
// counter never moves here: merging takes the IDs, and gives a fresh one to each that is in use.
template <typename Load>
bool ReadLoaded(Load&& load, CategoryList& parsed, const ChannelStore& store,
                PasswordProtector& passwords) {
  parsed.clear();
  ChannelStore scratch;
  static_cast<StoreSettings&>(scratch) = store;
  XmlDocument document;
  const bool read = load(document) && ReadChannelsFile(document, parsed, scratch, passwords);
  if (!read) parsed.clear();
  return read;
}

}  // namespace

bool ReadImportedChannels(std::u16string_view text, CategoryList& parsed, const ChannelStore& store,
                          PasswordProtector& passwords) {
  return ReadLoaded([&](XmlDocument& document) { return document.LoadText(text); }, parsed, store,
                    passwords);
}

bool ReadImportedFile(std::string_view bytes, CategoryList& parsed, const ChannelStore& store,
                      PasswordProtector& passwords) {
  return ReadLoaded([&](XmlDocument& document) { return document.LoadBytes(bytes); }, parsed, store,
                    passwords);
}

}  // namespace tw
