#pragma once

// The headlines screen's commands and the state of its Menu popup: Refresh Channel (Stop Refresh
// while any refresh runs), Previous and Next Channel (also Left and Right released on the list),
// New Headlines Only, Mark All as Read and Unread of the shown channel, and the sort orders.

#include "ChannelStore.h"
#include "MenuStateUpdater.h"
#include "ScreenCommandContext.h"

namespace tw {

// Previous and Next Channel greyed without a channel before / after the shown one in the category
// list; Refresh Channel reads StopRefreshChannelLabel while a refresh runs; New Headlines Only and
// the sort key checked as the view settings say; Ascending checked while sorted ascending, and
// greyed while unsorted.
MenuStates HeadlinesMenuStates(const ViewSettings& view, bool refreshRunning, bool channelBefore,
                               bool channelAfter);

void AddHeadlinesCommands(const ScreenCommandContext& context);

}  // namespace tw
