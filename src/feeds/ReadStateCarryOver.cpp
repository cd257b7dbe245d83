#include "ReadStateCarryOver.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace tw {

namespace {

constexpr std::int64_t kFileTimeTicksPerMinute = 60LL * 10'000'000;

// The minute in UTC, not the local text the headlines show: that text changes with the time
// zone, and in the hour that repeats when daylight saving ends it is one for two instants.
struct MatchKey {
  OptionalText foldedLink;
  std::optional<std::int64_t> minute;

  friend bool operator==(const MatchKey&, const MatchKey&) = default;
};

struct MatchKeyHash {
  std::size_t operator()(const MatchKey& key) const {
    const std::size_t link = key.foldedLink ? std::hash<std::u16string>{}(*key.foldedLink) : 1;
    const std::size_t minute = std::hash<std::int64_t>{}(key.minute.value_or(-1));
    return link ^ (minute + 0x9e3779b97f4a7c15ULL + (link << 6) + (link >> 2));
  }
};

MatchKey KeyOf(const FeedItem& item) {
  MatchKey key;
  if (item.link) key.foldedLink = FoldCase(*item.link);
  if (item.pubDate.IsValid()) key.minute = item.pubDate.AsFileTime() / kFileTimeTicksPerMinute;
  return key;
}

struct Target {
  FeedItem* item;
  bool flagFromFile;
};

}  // namespace

bool CarryOverReadState(const FeedItemList& previous, FeedItemList& fresh) {
  if (previous.empty()) return false;
  // The first fresh item of each link and minute: the one a walk in list order would reach.
  std::unordered_map<MatchKey, Target, MatchKeyHash> targets;
  targets.reserve(fresh.size());
  for (const auto& item : fresh) targets.try_emplace(KeyOf(*item), Target{item.get(), item->read});

  for (const auto& item : previous) {
    const auto found = targets.find(KeyOf(*item));
    if (found != targets.end()) found->second.item->read = item->read;
  }

  bool changed = false;
  for (const auto& [key, target] : targets) changed |= target.item->read != target.flagFromFile;
  return changed;
}

FeedItemList ReadStateOf(const FeedItemList& items) {
  FeedItemList states;
  states.reserve(items.size());
  for (const auto& item : items) {
    auto state = std::make_unique<FeedItem>();
    state->link = item->link;
    state->pubDate = item->pubDate;
    state->read = item->read;
    states.push_back(std::move(state));
  }
  return states;
}

}  // namespace tw
