// Arbitrary bytes as a channels file to open, read into the store's own categories, and as the
// bytes of an OPML file to import, read beside a store that has a channel and merged into it. The
// store has a password key, so that sealed passwords are tried as well.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <unordered_set>

#include "Category.h"
#include "ChannelStore.h"
#include "ChannelsFile.h"
#include "FuzzSupport.h"
#include "ImportedChannels.h"
#include "PasswordProtector.h"
#include "XmlDocument.h"

namespace {

tw::PasswordProtector& Passwords() {
  static tw::PasswordProtector passwords(tw::fuzz::ScratchFolder() / "key");
  static const bool keyMade = passwords.Protect(u"makes the key").has_value();
  tw::fuzz::Require(keyMade, "the password key is made");
  return passwords;
}

void Open(const tw::XmlDocument& document) {
  tw::ChannelStore store;
  if (!tw::ReadChannelsFile(document, store.categories, store, Passwords())) return;
  for (const auto& category : store.categories) {
    for (const auto& channel : category->Channels()) {
      tw::fuzz::Require(channel->ID >= 0, "no channel keeps an ID below 0");
    }
  }
}

void Import(std::string_view bytes) {
  tw::ChannelStore store;
  auto subscribed = std::make_shared<tw::Channel>();
  subscribed->ID = 1;
  subscribed->xmlUrl = u"https://gazette.example/rss";
  store.categories.push_back(std::make_unique<tw::Category>(u"News"));
  store.categories.front()->AppendChannel(std::move(subscribed));
  store.nextID = 2;

  tw::CategoryList parsed;
  const bool read = tw::ReadImportedFile(bytes, parsed, store, Passwords());
  tw::fuzz::Require(store.nextID == 2 && store.view == tw::ViewSettings{} && !store.autoUpdate,
                    "an import leaves the store's settings as they were");
  if (!read) return;
  store.MergeCategories(parsed);
  std::unordered_set<std::int32_t> ids;
  for (const auto& category : store.categories) {
    for (const auto& channel : category->Channels()) {
      tw::fuzz::Require(channel->ID >= 1 && ids.insert(channel->ID).second,
                        "every merged channel has an ID of its own");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = tw::fuzz::Bytes(data, size);
  const auto path = tw::fuzz::ScratchFolder() / "TWChannels.opml";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  tw::XmlDocument document;
  if (!document.LoadFile(path)) return 0;
  Open(document);
  Import(bytes);
  return 0;
}
