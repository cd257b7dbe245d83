#pragma once

// One entry of a channel's feed, as read from the stored feed and shown on the headlines and item
// screens. An item is new exactly when it is not read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Text.h"
#include "TimeStamp.h"

namespace tw {

// How much of an item's text is kept. Feeds that carry whole articles need them whole; the bound
// only guards memory against a text that never ends.
inline constexpr std::size_t kDescriptionLimit = 1024 * 1024;

class FeedItem {
public:
  OptionalText title;
  // The item's identity when read state is carried over to a fresh copy of the feed.
  OptionalText link;
  // RSS 2.0's guid or Atom's id, as the feed writes it: what tells apart items that share a link
  // or have none when the write-back finds each item's element.
  OptionalText guid;
  // HTML of the item; offline content may swap in a copy that points at local pictures.
  OptionalText description;
  OptionalText enclosureUrl;
  // Invalid when the feed gives no date or one that does not read.
  TimeStamp pubDate;
  bool read = false;
  // File names, inside the data folder, of the pictures fetched for offline reading.
  std::vector<std::u16string> embeddedImages;
  // 0 no podcast, 1 audio, 2 video.
  std::int32_t mediaKind = 0;

  // An absent text leaves the date as it was; a text that does not read leaves it invalid.
  void SetPubDate(const OptionalText& text);
  // Local time, minute precision; empty for an invalid date.
  std::u16string DisplayDate() const;
  // Orders headlines by date.
  std::int64_t DateKey() const;
  bool HasEnclosure() const;

  OptionalText EmbeddedImage(std::size_t index) const;
  // The entries separated by ";", cut so that the result stays below the capacity.
  std::u16string JoinEmbeddedImages(std::size_t capacity) const;
  // Appends every ";"-separated piece, empty ones included.
  void SetEmbeddedImagesFromText(std::u16string_view text);

  void Reset();
  // Copies what the read-state carry-over needs. The date goes through its RFC 822 text, as the
  // stored feed would keep it, so it is exact to the second.
  void CopyTo(FeedItem& other) const;
};

}  // namespace tw
