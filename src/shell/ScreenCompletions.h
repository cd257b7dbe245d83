#pragma once

// The reader's side of the refresh completions: the headlines screen, the category list's
// selection and the cursor. A command that waits for a refresh holds the wait cursor until its
// completion shows the arrow again.

#include "RefreshCompletions.h"

namespace tw {

class AppObjects;
class MainWindow;

class ScreenCompletions final : public CompletionScreens {
public:
  ScreenCompletions(MainWindow& window, AppObjects& objects);
  ~ScreenCompletions() override;
  ScreenCompletions(const ScreenCompletions&) = delete;
  ScreenCompletions& operator=(const ScreenCompletions&) = delete;

  // The wait cursor shows until the next ShowArrowCursor.
  void HoldWaitCursor();

  void FillHeadlines(const ChannelPtr& channel) override;
  void ShowHeadlinesScreen() override;
  void SelectChannelRow(const ChannelPtr& channel) override;
  void ShowArrowCursor() override;

private:
  MainWindow& window_;
  AppObjects& objects_;
  int heldWaitCursors_ = 0;
};

}  // namespace tw
