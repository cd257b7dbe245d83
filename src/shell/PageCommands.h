#pragma once

// The commands that the screens showing one page share: the five text sizes, Fit to Screen and
// ClearType. Each stores its option and applies it to every page view (the welcome, item and
// story pages and the headlines screen's header), since every menu shows it checked. Also the
// check marks of their menu items.

#include "AppOptions.h"
#include "CommandIds.h"
#include "MenuStateUpdater.h"
#include "ScreenCommandContext.h"

namespace tw {

// The command of each text size level, from 0 (smallest) to 4 (largest).
inline constexpr int kTextSizeCommands[] = {kCommandTextSmallest, kCommandTextSmaller,
                                            kCommandTextMedium, kCommandTextLarger,
                                            kCommandTextLargest};

// Fit to Screen and ClearType checked as their options say; of the text sizes exactly one, the
// medium one for a level out of range. All of them enabled.
MenuStates PageMenuStates(const AppOptions& options);

void AddPageCommands(const ScreenCommandContext& context);

}  // namespace tw
