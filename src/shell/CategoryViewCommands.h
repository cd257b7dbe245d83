#pragma once

// The category screen's View popup: New Channels Only, and which category the screen shows (All
// Categories, or one of the first categories by name). A filter that names no category any more
// shows no row checked, and All Categories undoes it.

#include "MenuStateUpdater.h"
#include "ScreenCommandContext.h"

namespace tw {

class ChannelStore;

// New Channels Only checked as the store says; All Categories checked while every category is
// shown; an item named and checked for each category, and the items no category needs hidden.
MenuStates CategoryViewMenuStates(const ChannelStore& store);

void AddCategoryViewCommands(const ScreenCommandContext& context);

}  // namespace tw
