/*
 * Pairs the items of one list with those of another and gives, for each place in the first, a
 * pointer into the second or null. Three passes compare link and minute, then guid, then title and
 * minute; a shared list of taken places keeps a held item from being given out twice. Items still
 * unpaired are then matched by order, under a rule that differs between the two public functions.
 */
#include "ItemIdentity.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace tw {

namespace {

constexpr std::int64_t kFileTimeTicksPerMinute = 60LL * 10'000'000;

// Dates match by whole minute: 10:05:01 and 10:05:59 agree, 10:05:59 and 10:06:00 do not. Undated
// items get no minute.
std::optional<std::int64_t> MinuteOf(const FeedItem& item) {
  if (!item.pubDate.IsValid()) return std::nullopt;
  return item.pubDate.AsFileTime() / kFileTimeTicksPerMinute;
}

using KeyOf = std::optional<TextAndMinute> (*)(const FeedItem&);

// Without this check, items lacking a link would share a key whenever their minutes agree.
std::optional<TextAndMinute> ByLink(const FeedItem& item) {
  if (!item.link) return std::nullopt;
  return LinkAndMinute(item);
}

// A guid names its item whatever the date says.
std::optional<TextAndMinute> ByGuid(const FeedItem& item) {
  if (!item.guid) return std::nullopt;
  return TextAndMinute{FoldCase(*item.guid), std::nullopt};
}

// The title goes in as written, while links and guids are case-folded.
std::optional<TextAndMinute> ByTitle(const FeedItem& item) {
  if (!item.title) return std::nullopt;
  return TextAndMinute{item.title, MinuteOf(item)};
}

// The held items of each key in list order, handed out from the front as they are matched.
class HeldItems {
public:
  HeldItems(const FeedItemList& held, KeyOf keyOf, const std::vector<bool>& taken) {
    for (std::size_t place = 0; place < held.size(); ++place) {
      if (taken[place]) continue;
      if (std::optional<TextAndMinute> key = keyOf(*held[place])) {
        places_[std::move(*key)].places.push_back(place);
      }
    }
  }

  // The first held item of the key that is not taken yet.
  std::optional<std::size_t> Take(const TextAndMinute& key, std::vector<bool>& taken) {
    const auto found = places_.find(key);
    if (found == places_.end()) return std::nullopt;
    Queue& queue = found->second;
    while (queue.next < queue.places.size() && taken[queue.places[queue.next]]) ++queue.next;
    // With held places 2 and 5 under one key, the first caller gets 2, the second 5, the third
    // nothing.
    if (queue.next == queue.places.size()) return std::nullopt;
    const std::size_t place = queue.places[queue.next++];
    taken[place] = true;
    return place;
  }

private:
  struct Queue {
    std::vector<std::size_t> places;
    std::size_t next = 0;
  };
  std::unordered_map<TextAndMinute, Queue, TextAndMinuteHash> places_;
};

bool HasName(const FeedItem& item) { return item.link || item.guid || item.title; }

enum class Leftovers { AllInOrder, UnnamedInOrder };

// The result runs parallel to stored; its pointers belong to held and last only as long as its
// items.
std::vector<const FeedItem*> MatchItems(const FeedItemList& stored, const FeedItemList& held,
                                        Leftovers leftovers) {
  std::vector<const FeedItem*> matches(stored.size(), nullptr);
  std::vector<bool> taken(held.size(), false);
  // Each way over the whole list before the next, weaker one, so that a weak match never takes
  // an item that a stronger one would give to another.
  for (const KeyOf keyOf : {ByLink, ByGuid, ByTitle}) {
    // Rebuilt for each pass, since the key changes and earlier matches must drop out.
    HeldItems candidates(held, keyOf, taken);
    for (std::size_t place = 0; place < stored.size(); ++place) {
      if (matches[place]) continue;
      const std::optional<TextAndMinute> key = keyOf(*stored[place]);
      const std::optional<std::size_t> match = key ? candidates.Take(*key, taken) : std::nullopt;
      if (match) matches[place] = held[*match].get();
    }
  }
  const auto pairs = [leftovers](const FeedItem& item) {
    return leftovers == Leftovers::AllInOrder || !HasName(item);
  };
  // What is left pairs off in list order.
  std::size_t next = 0;
  // If stored 1 already has held 0, stored 0 gets held 1 and stored 2 gets held 2.
  for (std::size_t place = 0; place < stored.size(); ++place) {
    if (matches[place] || !pairs(*stored[place])) continue;
    while (next < held.size() && (taken[next] || !pairs(*held[next]))) ++next;
    if (next == held.size()) break;
    taken[next] = true;
    matches[place] = held[next++].get();
  }
  return matches;
}

}  // namespace

std::size_t TextAndMinuteHash::operator()(const TextAndMinute& key) const {
  // An absent text or minute hashes as a fixed value; a clash with a real one is settled by key
  // equality.
  const std::size_t text = key.text ? std::hash<std::u16string>{}(*key.text) : 1;
  const std::size_t minute = std::hash<std::int64_t>{}(key.minute.value_or(-1));
  return text ^ (minute + 0x9e3779b97f4a7c15ULL + (text << 6) + (text >> 2));
}

TextAndMinute LinkAndMinute(const FeedItem& item) {
  TextAndMinute key;
  if (item.link) key.text = FoldCase(*item.link);
  key.minute = MinuteOf(item);
  return key;
}

std::vector<const FeedItem*> MatchStoredItems(const FeedItemList& stored,
                                              const FeedItemList& held) {
  return MatchItems(stored, held, Leftovers::AllInOrder);
}

// A named item without a partner stays null here instead of taking over an unrelated item's place.
std::vector<const FeedItem*> MatchFreshItems(const FeedItemList& fresh,
                                             const FeedItemList& previous) {
  return MatchItems(fresh, previous, Leftovers::UnnamedInOrder);
}

}  // namespace tw
