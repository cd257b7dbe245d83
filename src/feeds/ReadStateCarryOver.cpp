/*
 * Moves read flags from an old item list to its fresh copy, and makes the slimmed lists that can
 * stand in for the old one.
 */
#include "ReadStateCarryOver.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "ItemIdentity.h"

namespace tw {

bool CarryOverReadState(const FeedItemList& previous, FeedItemList& fresh) {
  if (previous.empty()) return false;
  // One entry per fresh item, in the same order; the loop indexes both by place.
  const std::vector<const FeedItem*> matches = MatchFreshItems(fresh, previous);
  bool changed = false;
  for (std::size_t place = 0; place < fresh.size(); ++place) {
    FeedItem& item = *fresh[place];
    // The flag is copied both ways, so an unread previous item also clears a fresh read flag.
    if (!matches[place] || matches[place]->read == item.read) continue;
    item.read = matches[place]->read;
    changed = true;
  }
  return changed;
}

FeedItemList ReadStateOf(const FeedItemList& items) {
  FeedItemList states;
  states.reserve(items.size());
  for (const auto& item : items) {
    auto state = std::make_unique<FeedItem>();
    state->link = item->link;
    state->guid = item->guid;
    state->title = item->title;
    state->pubDate = item->pubDate;
    state->read = item->read;
    states.push_back(std::move(state));
  }
  return states;
}

}  // namespace tw
