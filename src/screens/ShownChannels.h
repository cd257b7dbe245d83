#pragma once

// Which channels the category screen lists and acts on: those of the category that
// view.categoryFilter names, or of every category when it is -1 (a filter naming no category lists
// nothing).

#include "ChannelStore.h"
#include "RefreshObserver.h"

namespace tw {

// In store order; with newChannelsOnly only channels that have new items.
ChannelList ShownChannels(const ChannelStore& store, bool newChannelsOnly);

// Mark All of the category screen: every shown channel whose items are in memory gets them all
// read (or unread) and its counts to match. A channel whose feed has not been read since start-up
// keeps its counts, so only channels opened or refreshed in this run change.
void MarkAllShownChannels(ChannelStore& store, bool read);

}  // namespace tw
