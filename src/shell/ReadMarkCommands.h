#pragma once

// Mark as Read / Mark as Unread of one item, on the headlines screen (the selected headline) and
// the item screen (the item shown): the item's read flag turns over, its headline row and its
// channel's counts follow at once, and the channel's stored feed is written at the next save.

#include <optional>

#include "MenuStateUpdater.h"
#include "ScreenCommandContext.h"

namespace tw {

// The item's command: greyed without an item, and named for what it will do to it.
MenuStates ReadMarkMenuStates(std::optional<bool> itemRead);

void AddReadMarkCommands(const ScreenCommandContext& context);

}  // namespace tw
