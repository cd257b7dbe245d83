#pragma once

// The three routines that end a single refresh started from the screens, as completions for
// RefreshEngine::RefreshChannel. They run on the user-interface thread (the observer's
// RefreshDone brings them there) and show the channel as the refresh left it: its headlines, or
// its error text in their place. A channel that has left the store meanwhile is not shown; the
// cursor returns to the arrow all the same.

#include "RefreshObserver.h"

namespace tw {

// What the completions do on the screens; the reader's shell provides it.
class CompletionScreens {
public:
  virtual ~CompletionScreens() = default;
  // Fills the headline list with the channel in the store's headline order and filter
  // (its view settings).
  virtual void FillHeadlines(const ChannelPtr& channel) = 0;
  virtual void ShowHeadlinesScreen() = 0;
  virtual void SelectChannelRow(const ChannelPtr& channel) = 0;
  virtual void ShowArrowCursor() = 0;
};

// Show Channel: the headlines, on the headlines screen.
RefreshCompletion ShowChannelCompletion(CompletionScreens& screens);
// Refresh Channel: the headlines again.
RefreshCompletion RefreshChannelCompletion(CompletionScreens& screens);
// Previous Channel, Next Channel: the headlines, with the channel's row selected in the category
// list.
RefreshCompletion NeighbourChannelCompletion(CompletionScreens& screens);

}  // namespace tw
