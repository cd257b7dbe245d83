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
  const auto channel = std::make_shared<Channel>();
  channel->ID = 7;
  struct Case {
    const char* name;
    RefreshCompletion (*make)(CompletionScreens&);
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"show channel", ShowChannelCompletion, {"fill 7", "show headlines", "arrow"}},
      {"refresh channel", RefreshChannelCompletion, {"fill 7", "arrow"}},
      {"previous or next channel", NeighbourChannelCompletion, {"fill 7", "select 7", "arrow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingScreens screens;
    c.make(screens)(channel);
    EXPECT_EQ(screens.calls, c.calls);
    // A channel that left the store meanwhile comes as none.
    RecordingScreens left;
    c.make(left)(nullptr);
    EXPECT_EQ(left.calls, std::vector<std::string>{"arrow"});
  }
}

}  // namespace
}  // namespace tw
