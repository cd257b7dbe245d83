#include "StoredFeed.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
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
  channel.feedTitle = std::move(content.title);
  // The flags the carry-over gave are not in the file yet.
  if (readStateChanged) channel.itemsChanged = true;
}

// Absent when the file does not load into the document.
std::optional<FeedRead> ReadFile(XmlDocument& document, const std::filesystem::path& file,
                                 const Channel& channel) {
  if (!document.LoadFile(file)) return std::nullopt;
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

struct FileRead {
  bool known = false;
  // A copy that claimed read marks or pictures of ours.
  bool claimed = false;
  // The element of each item the channel was given, in the same order.
  std::vector<XmlNode> elements;
};

// The document holds the file afterwards, for a caller that writes into it; the items it read are
// the channel's.
FileRead ReadFeedFile(Channel& channel, XmlDocument& document, const std::filesystem::path& file,
                      Annotations annotations) {
  std::optional<FeedRead> read = ReadFile(document, file, channel);
  if (!read) return {};
  FileRead result;
  result.known = read->kind != FeedKind::Unknown;
  result.claimed = annotations == Annotations::Dropped && DropClaimedState(read->content.items);
  const bool changed = result.known && CarryOverReadState(channel.Items(), read->content.items);
  result.elements = std::move(read->content.itemElements);
  Install(channel, read->kind, std::move(read->content), changed || result.claimed);
  return result;
}

bool ReadFeedFile(Channel& channel, const std::filesystem::path& file, Annotations annotations) {
  XmlDocument document;
  return ReadFeedFile(channel, document, file, annotations).known;
}

bool HoldsItemState(const FeedItemList& items) {
  return std::any_of(items.begin(), items.end(),
                     [](const auto& item) { return item->read || !item->embeddedImages.empty(); });
}

}  // namespace

bool ReadStoredFeed(Channel& channel, const std::filesystem::path& storedFeed) {
  return Guarded([&] { return ReadFeedFile(channel, storedFeed, Annotations::Kept); });
}

FeedItemList ReadStoredItemState(const std::filesystem::path& storedFeed) {
  try {
    XmlDocument document;
    if (!document.LoadFile(storedFeed)) return {};
    FeedContent content;
    content.identitiesOnly = true;
    ReadFeed(document, content);
    return std::move(content.items);
  } catch (...) {
    return {};
  }
}

bool DownloadedFeed::Read(Channel& channel, const std::filesystem::path& downloaded) {
  return Guarded([&] {
    file_ = downloaded;
    FileRead read = ReadFeedFile(channel, document_, downloaded, Annotations::Dropped);
    claimed_ = read.claimed;
    elements_ = std::move(read.elements);
    return read.known;
  });
}

FeedKept DownloadedFeed::Keep(const FeedItemList& items, const std::filesystem::path& storedFeed) {
  const bool annotate = claimed_ || HoldsItemState(items);
  if (annotate && items.size() == elements_.size()) {
    const bool saved = Guarded([&] {
      for (std::size_t place = 0; place < items.size(); ++place) {
        Annotate(document_, elements_[place], *items[place]);
      }
      return document_.Save(storedFeed);
    });
    if (saved) return FeedKept::WithItemState;
  }
  std::error_code error;
  std::filesystem::rename(file_, storedFeed, error);
  if (error) return FeedKept::Failed;
  return annotate ? FeedKept::WithoutItemState : FeedKept::WithItemState;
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
