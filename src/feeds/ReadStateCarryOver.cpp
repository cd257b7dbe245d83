#include "ReadStateCarryOver.h"

#include <memory>
#include <unordered_map>

#include "ItemIdentity.h"

namespace tw {

namespace {

struct Target {
  FeedItem* item;
  bool flagFromFile;
};

}  // namespace

bool CarryOverReadState(const FeedItemList& previous, FeedItemList& fresh) {
  if (previous.empty()) return false;
  // The first fresh item of each link and minute: the one a walk in list order would reach.
  std::unordered_map<TextAndMinute, Target, TextAndMinuteHash> targets;
  targets.reserve(fresh.size());
  for (const auto& item : fresh) {
    targets.try_emplace(LinkAndMinute(*item), Target{item.get(), item->read});
  }

  for (const auto& item : previous) {
    const auto found = targets.find(LinkAndMinute(*item));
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
