#pragma once

// What opening a channel takes, whether from its row on the category screen or by moving to the
// channel before or after it on the headlines screen. A channel marked with errors opens at once
// on its error text. Any other needs its stored feed: without one the feed is downloaded first, on
// a worker, and the completion shows the channel when that ends; so it is too while a refresh
// rewrites the feed of a channel whose items were never read. A stored feed not yet read is read
// here, and the channel's row on the category screen shows the counts it brought.

#include "RefreshObserver.h"

namespace tw {

class AppObjects;
class StorageLayout;

// True when the channel can be shown now; false when a download started (or was already running)
// and `afterDownload` will show it.
bool ReadyToShow(const ChannelPtr& channel, AppObjects& objects, RefreshCompletion afterDownload);
// The channel's stored feed read into it, its pictures pointed at their stored copies; nothing
// when the channel has no stored feed.
void ReadStoredFeedOf(Channel& channel, StorageLayout& layout);

}  // namespace tw
