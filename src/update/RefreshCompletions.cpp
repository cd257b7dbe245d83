#include "RefreshCompletions.h"

namespace tw {

RefreshCompletion ShowChannelCompletion(CompletionScreens& screens) {
  return [&screens](const ChannelPtr& channel) {
    screens.FillHeadlines(channel);
    screens.ShowHeadlinesScreen();
    screens.ShowArrowCursor();
  };
}

RefreshCompletion RefreshChannelCompletion(CompletionScreens& screens) {
  return [&screens](const ChannelPtr& channel) {
    screens.FillHeadlines(channel);
    screens.ShowArrowCursor();
  };
}

RefreshCompletion NeighbourChannelCompletion(CompletionScreens& screens) {
  return [&screens](const ChannelPtr& channel) {
    screens.FillHeadlines(channel);
    screens.SelectChannelRow(channel);
    screens.ShowArrowCursor();
  };
}

}  // namespace tw
