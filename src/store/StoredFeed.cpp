#include "StoredFeed.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FeedContent.h"
#include "FeedReader.h"
#include "ItemIdentity.h"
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

// A stored feed of a kind the channel does not know has no item elements to annotate.
bool HasItemElements(FeedKind kind) {
  switch (kind) {
    case FeedKind::Rss1:
    case FeedKind::Rss2:
    case FeedKind::Atom:
      return true;
    case FeedKind::Unknown:
      break;
  }
  return false;
}

void Annotate(XmlDocument& document, XmlNode element, const FeedItem& item) {
  document.SetAttribute(element, u"tw_wasRead", item.read ? u"yes" : u"no");
  document.SetAttribute(element, u"tw_embedImages",
                        item.JoinEmbeddedImages(kEmbeddedImagesCapacity));
}

// A copy as its server sent it says nothing of what this user read: what it claims is dropped,
// as if it had no annotations. True when it claimed anything.
bool DropClaimedState(FeedItemList& items) {
  bool claimed = false;
  for (const auto& item : items) {
    claimed = claimed || item->read || !item->embeddedImages.empty();
    item->read = false;
    item->embeddedImages.clear();
  }
  return claimed;
}

enum class Annotations { Kept, Dropped };

bool ReadFeedFile(Channel& channel, const std::filesystem::path& file, Annotations annotations) {
  std::optional<FeedRead> read = ReadFile(file, channel);
  if (!read) return false;
  const bool known = read->kind != FeedKind::Unknown;
  const bool dropped = annotations == Annotations::Dropped && DropClaimedState(read->content.items);
  const bool changed = known && CarryOverReadState(channel.Items(), read->content.items);
  Install(channel, read->kind, std::move(read->content), changed || dropped);
  return known;
}

}  // namespace

bool ReadStoredFeed(Channel& channel, const std::filesystem::path& storedFeed) {
  return Guarded([&] { return ReadFeedFile(channel, storedFeed, Annotations::Kept); });
}

bool ReadDownloadedFeed(Channel& channel, const std::filesystem::path& downloaded) {
  return Guarded([&] { return ReadFeedFile(channel, downloaded, Annotations::Dropped); });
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
    if (!HasItemElements(channel.feedKind)) return false;
    XmlDocument document;
    if (!document.LoadFile(storedFeed)) return false;
    // The file's items as the reader makes them, so that each element is known by what its item
    // is known by in the channel.
    FeedContent content;
    content.identitiesOnly = true;
    if (ReadFeed(document, content) == FeedKind::Unknown) return false;
    const std::vector<const FeedItem*> matches = MatchStoredItems(content.items, channel.Items());
    for (std::size_t place = 0; place < matches.size(); ++place) {
      if (matches[place]) Annotate(document, content.itemElements[place], *matches[place]);
    }
    return document.Save(storedFeed);
  });
}

}  // namespace tw
