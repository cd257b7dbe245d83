#pragma once

// The item and story screens' commands and the state of their Menu popups: opening a headline,
// Previous and Next News and Story (also Left and Right released on a page that does not scroll
// sideways), Read Story Offline and Online, and the links followed on either page.
//
// Moving between items follows the headline list as it stands, in its order and with its filter.

#include "MenuStateUpdater.h"
#include "ScreenCommandContext.h"

namespace tw {

class UrlOpener;

// Previous and Next News greyed without an item before / after the shown one in the headline
// list; Read Story Offline taken out of the popup unless the item's channel stores stories.
MenuStates ItemMenuStates(bool itemBefore, bool itemAfter, bool storiesStored);
// Previous and Next Story as Previous and Next News.
MenuStates StoryMenuStates(bool itemBefore, bool itemAfter);

// Links leave the program through `links`.
void AddItemCommands(const ScreenCommandContext& context, UrlOpener& links);

}  // namespace tw
