#include "RefreshCompletions.h"

namespace tw {

// A channel that left the store while its feed was fetched is not shown any more; the cursor
// still returns to the arrow.

RefreshCompletion ShowChannelCompletion(CompletionScreens& screens) {
  return [&screens](const ChannelPtr& channel) {
    if (channel) {
      screens.FillHeadlines(channel);
      screens.ShowHeadlinesScreen();
    }
    screens.ShowArrowCursor();
  };
}

RefreshCompletion RefreshChannelCompletion(CompletionScreens& screens) {
  return [&screens](const ChannelPtr& channel) {
    if (channel) screens.FillHeadlines(channel);
    screens.ShowArrowCursor();
  };
}

RefreshCompletion NeighbourChannelCompletion(CompletionScreens& screens) {
  return [&screens](const ChannelPtr& channel) {
    if (channel) {
      screens.FillHeadlines(channel);
      screens.SelectChannelRow(channel);
    }
    screens.ShowArrowCursor();
  };
}

}  // namespace tw
