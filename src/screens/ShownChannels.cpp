/*
 * Collects channels in two passes, first the categories the filter lets through, then the channels
 * in each.
 */
#include "ShownChannels.h"

#include <vector>

#include "ChannelRowText.h"

namespace tw {

namespace {

// The pointers are borrowed from the store, so they hold only while its categories stay in place.
std::vector<const Category*> ShownCategories(const ChannelStore& store) {
  std::vector<const Category*> shown;
  if (store.view.categoryFilter == -1) {
    for (const auto& category : store.categories) shown.push_back(category.get());
  } else if (const Category* filtered = store.FilteredCategory()) {
    shown.push_back(filtered);
  }
  return shown;
}

}  // namespace

ChannelList ShownChannels(const ChannelStore& store, bool newChannelsOnly) {
  ChannelList channels;
  for (const Category* category : ShownCategories(store)) {
    for (const auto& channel : category->Channels()) {
      // Null entries must be ruled out first, since the test for new items dereferences the
      // channel.
      if (channel && (!newChannelsOnly || ChannelHasNewItems(*channel)))
        channels.push_back(channel);
    }
  }
  return channels;
}

}  // namespace tw
