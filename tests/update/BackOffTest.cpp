// How often a failing server is asked: a channel whose refresh failed backs off before it is due
// again, a server that answers 429 or 503 with a Retry-After is left alone until then by every
// channel, and a refresh the user asks for tries at once all the same.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "BackOff.h"
#include "Clock.h"
#include "RefreshEngine.h"
#include "RefreshFixture.h"
#include "Resources.h"
#include "ServerWaits.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using test::At;

const std::chrono::system_clock::time_point kNow =
    std::chrono::sys_days{std::chrono::year{2024} / 3 / 15} + 12h;

constexpr const char* kFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Feed</title>
<item><title>One</title><link>https://example.org/1</link></item>
</channel></rss>
)";

TEST(RetryTimeAfter, DoublesTheFirstBackOffWithEachFailureUpToTheInterval) {
  const ScopedFixedClock clock(kNow);
  struct Case {
    std::int32_t failuresInRow;
    std::int64_t interval;
    std::optional<std::chrono::seconds> serverAsked;
    std::chrono::seconds pause;
  };
  const Case cases[] = {
      {1, 3600, std::nullopt, 5min},
      {2, 3600, std::nullopt, 10min},
      {3, 3600, std::nullopt, 20min},
      {4, 3600, std::nullopt, 40min},
      {5, 3600, std::nullopt, 60min},
      {std::numeric_limits<std::int32_t>::max(), 86400, std::nullopt, 24h},
      // An interval shorter than the first back-off is the back-off.
      {1, 120, std::nullopt, 2min},
      // The server's time wins when it is later, and only then.
      {1, 3600, 2h, 2h},
      {3, 3600, 1min, 20min},
  };
  for (const Case& c : cases) {
    TimeStamp server;
    if (c.serverAsked) server = At(kNow + *c.serverAsked);
    EXPECT_EQ(RetryTimeAfter(c.failuresInRow, c.interval, 5min, server), At(kNow + c.pause))
        << c.failuresInRow << " failures, interval " << c.interval;
  }
}

TEST(RetryAfterTime, ReadsSecondsOrADateStillToCome) {
  const ScopedFixedClock clock(kNow);
  struct Case {
    const char* header;
    std::optional<std::chrono::seconds> fromNow;
  };
  const Case cases[] = {
      {"120", 120s},
      {" 3600 ", 1h},
      {"Fri, 15 Mar 2024 14:00:00 GMT", 2h},
      {"Fri, 15 Mar 2024 11:00:00 GMT", std::nullopt},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"soon", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const TimeStamp expected = c.fromNow ? At(kNow + *c.fromNow) : TimeStamp();
    EXPECT_EQ(RetryAfterTime(c.header), expected) << '"' << c.header << '"';
  }
}

class BackOffTest : public test::RefreshFixture {
protected:
  BackOffTest() { store.autoUpdate = true; }

  std::optional<RefreshTally> DueRun(RefreshEngine& engine) {
    return engine.RefreshAllNow(false, {});
  }

  ScopedFixedClock clock{kNow};
};

TEST_F(BackOffTest, TwoFailuresBackOffTwiceAsLongAndASuccessForgetsThem) {
  Category& news = AddCategory(u"News");
  const ChannelPtr channel = AddChannel(news, 1, "/feed");
  Serve("/feed", "<html>no feed here</html>");
  server.Start();
  RefreshEngine engine(Services());

  ASSERT_TRUE(TimerTickStartsRefresh(store, false));
  EXPECT_EQ(DueRun(engine)->failed, 1);
  EXPECT_EQ(log.Count("/feed"), 1);
  EXPECT_EQ(channel->failuresInRow, 1);
  EXPECT_EQ(channel->retryTime, At(kNow + 5min));

  // While it backs off, neither the timer nor a refresh of the due channels asks.
  clock.Advance(5min - 1s);
  EXPECT_FALSE(TimerTickStartsRefresh(store, false));
  EXPECT_EQ(DueRun(engine)->failed, 0);
  EXPECT_EQ(log.Count("/feed"), 1);

  clock.Advance(1s);
  ASSERT_TRUE(TimerTickStartsRefresh(store, false));
  EXPECT_EQ(DueRun(engine)->failed, 1);
  EXPECT_EQ(log.Count("/feed"), 2);
  EXPECT_EQ(channel->failuresInRow, 2);
  EXPECT_EQ(channel->retryTime, At(kNow + 5min + 10min));

  // The user's Refresh Channel tries at once, backing off or not.
  ASSERT_TRUE(engine.RefreshChannel(channel, false));
  EXPECT_EQ(log.Count("/feed"), 3);
  EXPECT_EQ(channel->failuresInRow, 3);
  EXPECT_EQ(channel->retryTime, At(kNow + 5min + 20min));

  ChangeBody("/feed", kFeed);
  clock.Advance(20min);
  EXPECT_EQ(DueRun(engine)->refreshed, 1);
  EXPECT_EQ(channel->failuresInRow, 0);
  EXPECT_FALSE(channel->retryTime.IsValid());
  EXPECT_FALSE(channel->hasErrors);
  // From now on the interval alone says when: the store's hour.
  clock.Advance(1h);
  EXPECT_FALSE(TimerTickStartsRefresh(store, false));
  clock.Advance(1s);
  EXPECT_TRUE(TimerTickStartsRefresh(store, false));
}

struct RetryAfterCase {
  const char* name;
  const char* header;
  std::chrono::seconds fromNow;
};

class ServerWaitTest : public BackOffTest, public testing::WithParamInterface<RetryAfterCase> {};

// Three channels: two on a server that answers the first 429 with a Retry-After, one on another.
TEST_P(ServerWaitTest, AServerThatAsksToWaitIsLeftAloneByEveryChannelUntilThen) {
  const RetryAfterCase& wait = GetParam();
  const TimeStamp until = At(kNow + wait.fromNow);
  Category& news = AddCategory(u"News");
  const ChannelPtr busy = AddChannel(news, 1, "/busy");
  const ChannelPtr neighbour = AddChannel(news, 2, "/neighbour");
  const ChannelPtr elsewhere = AddChannel(news, 3, "/elsewhere");
  // The same machine under another name is another server. Its channel is not due again within
  // the test, once refreshed.
  elsewhere->xmlUrl = ToWide(server.Url("/elsewhere", "localhost"));
  elsewhere->updateValue = 2;
  elsewhere->updateUnit = UpdateUnit::Days;
  const std::string header = wait.header;
  server.Routes().Get("/busy",
                      [this, header](const httplib::Request& request, httplib::Response& response) {
                        log.Add(request);
                        response.status = 429;
                        response.set_header("Retry-After", header);
                      });
  Serve("/neighbour", kFeed);
  Serve("/elsewhere", kFeed);
  server.Start();
  RefreshServices services = Services();
  // One transfer at a time, so that the busy server has answered before its neighbour's turn.
  services.fetchAhead = {1, 1, 1};
  RefreshEngine engine(services);

  const std::optional<RefreshTally> first = DueRun(engine);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->failed, 2);
  EXPECT_EQ(first->refreshed, 1);
  const std::u16string waits =
      ResourceString(StringId::ReasonServerWaits, until.FormatDisplayWide());
  const std::u16string failed = ResourceString(StringId::DownloadFailed);
  EXPECT_EQ(busy->errorText,
            failed + u"429 (too many requests; " + waits + u")@" + At(kNow).FormatDisplayWide());
  EXPECT_EQ(busy->serverRetryTime, until);
  // Not asked at all: the wait is the whole reason.
  EXPECT_EQ(log.Count("/neighbour"), 0);
  EXPECT_EQ(neighbour->errorText, failed + u"-8 (" + waits + u")@" + At(kNow).FormatDisplayWide());
  EXPECT_EQ(neighbour->serverRetryTime, until);
  EXPECT_EQ(log.Count("/elsewhere"), 1);

  // A channel of that server with no back-off of its own waits all the same: it is not due until
  // then, and neither is any other channel here.
  neighbour->failuresInRow = 0;
  neighbour->retryTime = {};
  neighbour->serverRetryTime = {};
  clock.Advance(wait.fromNow - 1s);
  EXPECT_FALSE(TimerTickStartsRefresh(store, false));
  EXPECT_EQ(DueRun(engine)->failed, 0);
  EXPECT_EQ(log.Count("/busy"), 1);
  EXPECT_EQ(log.Count("/neighbour"), 0);

  // Refresh All asks the server at once; within the run, the neighbour waits again.
  engine.RefreshAllNow(true, {});
  EXPECT_EQ(log.Count("/busy"), 2);
  EXPECT_EQ(log.Count("/neighbour"), 0);
  EXPECT_EQ(log.Count("/elsewhere"), 2);

  // Once the time and the back-offs have passed, the server is asked again.
  clock.Advance(24h);
  EXPECT_TRUE(TimerTickStartsRefresh(store, false));
  DueRun(engine);
  EXPECT_EQ(log.Count("/busy"), 3);
}

const RetryAfterCase kRetryAfterCases[] = {
    // Shorter than the first back-off, which then holds the channel that was told longer.
    {"Seconds", "120", 120s},
    {"Date", "Fri, 15 Mar 2024 14:00:00 GMT", 2h},
};

INSTANTIATE_TEST_SUITE_P(RetryAfter, ServerWaitTest, testing::ValuesIn(kRetryAfterCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw
