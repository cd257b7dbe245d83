#pragma once

// The welcome screen made ready for the device and the options, and its Continue button, which
// leads where the Continue soft key does.

#include "ScreenCommandContext.h"

namespace tw {

void AddWelcomeCommands(const ScreenCommandContext& context);

}  // namespace tw
