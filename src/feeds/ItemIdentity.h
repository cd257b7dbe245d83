#pragma once

// What tells the items of a feed apart where two lists of them meet: a fresh copy of the feed and
// the items it replaces, or the items read back from a stored feed and those that hold what the
// user read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "FeedContent.h"
#include "FeedItem.h"
#include "Text.h"

namespace tw {

// A text and a date to the minute in UTC, not the local text the headlines show: that text
// changes with the time zone, and in the hour that repeats when daylight saving ends it is one for
// two instants. Two absent texts are equal, an absent and an empty one are not; two invalid dates
// are equal.
struct TextAndMinute {
  OptionalText text;
  std::optional<std::int64_t> minute;

  friend bool operator==(const TextAndMinute&, const TextAndMinute&) = default;
};

struct TextAndMinuteHash {
  std::size_t operator()(const TextAndMinute& key) const;
};

// The item's link without case, and its date.
TextAndMinute LinkAndMinute(const FeedItem& item);

// For each item read from a stored feed, the item of `held` whose state its element is to carry,
// or none. Each held item goes to one stored item at most. Items are matched by link and date,
// then by guid, then by title and date, each only where the item has what it compares; the items
// still left then pair off in list order. Among items that match alike, the first goes with the
// first, the second with the second.
std::vector<const FeedItem*> MatchStoredItems(const FeedItemList& stored, const FeedItemList& held);
// The same for the items of a fresh copy of a feed and those of the copy before, but of the items
// left only those with none of link, guid and title pair off in order: between two copies an
// item that has one of them and matches nothing is new, or has gone.
std::vector<const FeedItem*> MatchFreshItems(const FeedItemList& fresh,
                                             const FeedItemList& previous);

}  // namespace tw
