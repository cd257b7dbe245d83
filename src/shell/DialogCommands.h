#pragma once

// The commands that open the store's dialogs: About on every screen, Options on the category
// screen and Channel Properties on the category screen (the selected channel) and the headlines
// screen (the channel shown).

#include "ScreenCommandContext.h"

namespace tw {

struct DialogContext;

// The dialogs' services as the main window's objects hold them.
DialogContext DialogContextOf(const ScreenCommandContext& context);

void AddDialogCommands(const ScreenCommandContext& context);

}  // namespace tw
