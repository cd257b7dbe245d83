// The routines that end the single refreshes started from the screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RefreshCompletions.h"

namespace tw {
namespace {

// Puts the calls of all four methods into one list, so that a test compares their order as well as
// their arguments.
class RecordingScreens : public CompletionScreens {
public:
  void FillHeadlines(const ChannelPtr& channel) override {
    calls.push_back("fill " + std::to_string(channel->ID));
  }
  void ShowHeadlinesScreen() override { calls.push_back("show headlines"); }
  void SelectChannelRow(const ChannelPtr& channel) override {
    calls.push_back("select " + std::to_string(channel->ID));
  }
  void ShowArrowCursor() override { calls.push_back("arrow"); }

  std::vector<std::string> calls;
};

TEST(RefreshCompletionsTest, EachCompletionShowsTheChannelAsTheRefreshLeftIt) {
  ChannelStore store;
  const auto channel = std::make_shared<Channel>();
  channel->ID = 7;
  struct Case {
    const char* name;
    // A plain function pointer is enough since the lambdas capture nothing. They share one
    // signature, although the refresh completion alone needs the store.
    RefreshCompletion (*make)(CompletionScreens&, ChannelStore&);
    std::vector<std::string> calls;
    bool clearsFlags;
  };
  const std::vector<Case> cases = {
      {"show channel",
       [](CompletionScreens& screens, ChannelStore&) { return ShowChannelCompletion(screens); },
       {"fill 7", "show headlines", "arrow"},
       false},
      {"refresh channel",
       [](CompletionScreens& screens, ChannelStore& on) {
         return RefreshChannelCompletion(screens, on);
       },
       {"fill 7", "arrow"},
       true},
      {"previous or next channel",
       [](CompletionScreens& screens, ChannelStore&) {
         return NeighbourChannelCompletion(screens);
       },
       {"fill 7", "select 7", "arrow"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingScreens screens;
    // The store is shared by the cases and the second one clears both flags, so they are raised
    // again before each completion runs.
    store.RefreshRunning = true;
    store.StopRefresh = true;
    c.make(screens, store)(channel);
    EXPECT_EQ(screens.calls, c.calls);
    // Both flags were true, so a completion that does not clear them must leave them true: a
    // screen's own completion may not end the state of a run it doesn't own.
    EXPECT_EQ(store.RefreshRunning, !c.clearsFlags);
    EXPECT_EQ(store.StopRefresh, !c.clearsFlags);
  }
}

}  // namespace
}  // namespace tw
