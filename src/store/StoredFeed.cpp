#include "StoredFeed.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "FeedContent.h"
#include "FeedReader.h"
#include "ItemLink.h"
#include "ReadStateCarryOver.h"
#include "StorageNames.h"

namespace tw {

namespace {

constexpr std::size_t kPathLimit = 259;
// The joined list of embedded images is written up to 519 characters, although only 255 of
// them are read back.
constexpr std::size_t kEmbeddedImagesCapacity = 520;

template <typename Operation>
bool Guarded(Operation&& operation) noexcept {
  try {
    return operation();
  } catch (...) {
    return false;
  }
}

struct FeedRead {
  FeedKind kind = FeedKind::Unknown;
  FeedContent content;
};

// The channel's picture and encoding stay unless the feed gives its own.
FeedContent ContentFromChannel(const Channel& channel) {
  FeedContent content;
  content.image = channel.image;
  content.encoding = channel.encoding;
  return content;
}

// The fresh items replace the previous ones as if the list had been cleared and filled, and the
// counts, the dialect and what the feed said of the channel follow. A list of none counts 0.
void Install(Channel& channel, FeedKind kind, FeedContent content, bool readStateChanged) {
  if (content.imageUrlRead) {
    const OptionalText name = ImageFileName(channel.ID, content.image.url);
    content.image.localName = name ? OptionalText(CopyText(*name, kPathLimit)) : std::nullopt;
  }
  channel.AdoptFeed(kind, std::move(content.items), std::move(content.image),
                    std::move(content.encoding));
  // The flags the carry-over gave are not in the file yet.
  if (readStateChanged) channel.itemsChanged = true;
}

// Absent when the file does not load. The document, often the largest thing in memory, is gone
// by the time the fresh items meet the previous ones.
std::optional<FeedRead> ReadFile(const std::filesystem::path& storedFeed, const Channel& channel) {
  XmlDocument document;
  if (!document.LoadFile(storedFeed)) return std::nullopt;
  FeedRead read{FeedKind::Unknown, ContentFromChannel(channel)};
  if (OptionalText declared = document.DeclarationEncoding()) {
    read.content.encoding = std::move(declared);
  }
  read.kind = ReadFeed(document, read.content);
  return read;
}

// ---- The write-back ----

struct ItemState {
  bool read = false;
  std::u16string embeddedImages;
};

struct ChannelState {
  FeedKind kind = FeedKind::Unknown;
  // By case-folded link; the first item of a link stands for all items with it.
  std::unordered_map<std::u16string, ItemState> items;
};

ChannelState StateOfChannel(const Channel& channel) {
  ChannelState state;
  state.kind = channel.feedKind;
  state.items.reserve(channel.Items().size());
  for (const auto& item : channel.Items()) {
    if (!item->link) continue;
    const auto [entry, added] = state.items.try_emplace(FoldCase(*item->link));
    if (added) entry->second = {item->read, item->JoinEmbeddedImages(kEmbeddedImagesCapacity)};
  }
  return state;
}

std::optional<std::u16string_view> ItemElementName(FeedKind kind) {
  switch (kind) {
    case FeedKind::Rss1:
    case FeedKind::Rss2:
      return u"item";
    case FeedKind::Atom:
      return u"entry";
    case FeedKind::Unknown:
      break;
  }
  return std::nullopt;
}

void Annotate(XmlDocument& document, std::u16string_view elementName, const ChannelState& state) {
  XmlNodeList elements = document.ElementsByTagName(elementName);
  for (XmlNode element = document.ListNext(elements); element;
       element = document.ListNext(elements)) {
    const OptionalText link = ItemLink(document, element, state.kind);
    if (!link) continue;
    const auto found = state.items.find(FoldCase(*link));
    if (found == state.items.end()) continue;
    const ItemState& item = found->second;
    document.SetAttribute(element, u"tw_wasRead", item.read ? u"yes" : u"no");
    document.SetAttribute(element, u"tw_embedImages", item.embeddedImages);
  }
}

}  // namespace

bool ReadStoredFeed(Channel& channel, const std::filesystem::path& storedFeed) {
  return Guarded([&] {
    std::optional<FeedRead> read = ReadFile(storedFeed, channel);
    if (!read) return false;
    const bool known = read->kind != FeedKind::Unknown;
    const bool changed = known && CarryOverReadState(channel.Items(), read->content.items);
    Install(channel, read->kind, std::move(read->content), changed);
    return known;
  });
}

bool ReadFeedDocument(const XmlDocument& document, Channel& channel) {
  return Guarded([&] {
    FeedContent content = ContentFromChannel(channel);
    const FeedKind kind = ReadFeed(document, content);
    Install(channel, kind, std::move(content), false);
    return kind != FeedKind::Unknown;
  });
}

bool WriteItemState(const Channel& channel, const std::filesystem::path& storedFeed) {
  return Guarded([&] {
    const ChannelState state = StateOfChannel(channel);
    const std::optional<std::u16string_view> elementName = ItemElementName(state.kind);
    if (!elementName) return false;
    XmlDocument document;
    if (!document.LoadFile(storedFeed)) return false;
    Annotate(document, *elementName, state);
    return document.Save(storedFeed);
  });
}

}  // namespace tw
