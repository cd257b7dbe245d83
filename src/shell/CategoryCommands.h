#pragma once

// The category screen's commands and the state of its Menu popup: Refresh All Channels (Stop
// Refresh while any refresh runs), Show, Download and Delete Channel, Mark All as Read and
// Unread; opening a channel from its row; and the automatic refresh on the main window's timer.

#include "ChannelStore.h"
#include "MenuStateUpdater.h"
#include "ScreenCommandContext.h"

namespace tw {

// The channel commands are greyed without a selected row; Refresh All Channels reads
// StopRefreshAllLabel while a refresh runs.
MenuStates CategoryMenuStates(bool refreshRunning, bool channelSelected);

void AddCategoryCommands(const ScreenCommandContext& context);

}  // namespace tw
