#pragma once

// The category screen's commands and the state of its Menu popup: Refresh All Channels (Stop
// Refresh while any refresh runs), Show, Download and Delete Channel, Mark All as Read and
// Unread; opening a channel from its row; and the automatic refresh on the main window's timer.

#include "ChannelStore.h"
#include "MenuStateUpdater.h"
#include "ScreenCommandContext.h"

namespace tw {

inline constexpr int kCommandRefreshAll = 40050;
inline constexpr int kCommandShowChannel = 40110;
inline constexpr int kCommandDownloadChannel = 40111;
inline constexpr int kCommandDeleteChannel = 40109;
inline constexpr int kCommandChannelProperties = 40036;
inline constexpr int kCommandMarkAllRead = 40034;
inline constexpr int kCommandMarkAllUnread = 40035;

// The channel commands are greyed without a selected row; 40050 reads "Stop Refresh" while a
// refresh runs.
MenuStates CategoryMenuStates(const ChannelStore& store, bool channelSelected);

void AddCategoryCommands(const ScreenCommandContext& context);

}  // namespace tw
