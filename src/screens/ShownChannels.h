#pragma once

// Which channels the category screen lists and acts on: those of the category that
// view.categoryFilter names, or of every category when it is -1 (a filter naming no category lists
// nothing).

#include "ChannelStore.h"
#include "RefreshObserver.h"

namespace tw {

// In store order; with newChannelsOnly only channels that have new items.
ChannelList ShownChannels(const ChannelStore& store, bool newChannelsOnly);

}  // namespace tw
