/*
 * Pins down how long an update interval is in seconds and when a channel or the whole store counts
 * as due. Tests that depend on time set a fixed clock, stamp a time read from it, move the clock
 * on and ask the store again, so the stamp has to come before the move. The cases sit on both
 * sides of each limit: an interval has run out one second after its length, while a retry time has
 * come at its very second.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>

#include "ChannelStore.h"
#include "Clock.h"
#include "UpdateInterval.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

const std::chrono::system_clock::time_point kStart = std::chrono::sys_days{2007y / 3 / 7} + 10h;

// Reads the time the code under test sees, so it must be called while the test's ScopedFixedClock
// is alive for the result to be exact.
TimeStamp Now() {
  TimeStamp now;
  now.Set(TimeStamp::NowUtc());
  return now;
}

TEST(UpdateInterval, CountsSecondsByUnit) {
  struct Case {
    std::int32_t value;
    UpdateUnit unit;
    std::int64_t seconds;
  };
  // A unit outside the three named ones counts as seconds, so 15 in unit 7 stays 15. The last case
  // gives 185542587100800, far beyond 32 bits, so the product has to be formed in 64.
  const Case cases[] = {
      {15, UpdateUnit::Minutes, 900},
      {2, UpdateUnit::Hours, 7200},
      {1, UpdateUnit::Days, 86400},
      {15, UpdateUnit{7}, 15},
      {15, UpdateUnit{-1}, 15},
      {std::numeric_limits<std::int32_t>::max(), UpdateUnit::Days, 2147483647LL * 86400},
  };
  for (const Case& c : cases) EXPECT_EQ(UpdateInterval(c.value, c.unit), c.seconds);
}

TEST(ChannelStore, ChannelIsDueOnlyAfterItsIntervalHasRunOut) {
  struct Case {
    std::int32_t value;
    UpdateUnit unit;
    std::chrono::seconds elapsed;
    bool due;
  };
  // The store's interval is one hour; -1 makes the channel follow it.
  const Case cases[] = {
      {-1, UpdateUnit{-1}, 3600s, false},     {-1, UpdateUnit{-1}, 3601s, true},
      {15, UpdateUnit::Minutes, 900s, false}, {15, UpdateUnit::Minutes, 901s, true},
      {15, UpdateUnit{7}, 15s, false},        {15, UpdateUnit{7}, 16s, true},
      {1, UpdateUnit::Days, 86400s, false},   {1, UpdateUnit::Days, 86401s, true},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so every channel is stamped at kStart and the elapsed times do not
    // add up.
    ScopedFixedClock clock(kStart);
    const ChannelStore store;
    Channel channel;
    channel.updateValue = c.value;
    channel.updateUnit = c.unit;
    channel.updateTime = Now();
    clock.Advance(c.elapsed);
    EXPECT_EQ(store.IsChannelDue(channel), c.due)
        << c.value << " in unit " << static_cast<int>(c.unit) << " after " << c.elapsed.count()
        << " s";
  }
}

// A channel that failed is not due while it backs off, though its interval has long run out.
TEST(ChannelStore, AChannelBackingOffIsDueOnceItsRetryTimeHasCome) {
  // This clock only serves to stamp retryTime at kStart plus 600 s; the inner clocks of the loop
  // set the time of each check. The channel has no updateTime, so the retry time alone holds it
  // back.
  ScopedFixedClock clock(kStart + 10min);
  const ChannelStore store;
  Channel channel;
  channel.retryTime = Now();
  struct Case {
    std::chrono::seconds sinceStart;
    bool due;
  };
  const Case cases[] = {{0s, false}, {599s, false}, {600s, true}, {601s, true}};
  for (const Case& c : cases) {
    const ScopedFixedClock at(kStart + c.sinceStart);
    EXPECT_EQ(store.IsChannelDue(channel), c.due) << c.sinceStart.count() << " s";
  }
}

TEST(ChannelStore, NeverRefreshedChannelIsDueAtOnce) {
  const ChannelStore store;
  const Channel channel;
  EXPECT_TRUE(store.IsChannelDue(channel));
}

TEST(ChannelStore, AnyChannelDueLooksAtEveryChannel) {
  ScopedFixedClock clock(kStart);
  ChannelStore store;
  EXPECT_FALSE(store.AnyChannelDue());

  for (const char16_t* name : {u"First", u"Second"}) {
    auto& category = *store.categories.emplace_back(std::make_unique<Category>(name));
    auto channel = std::make_shared<Channel>();
    channel->updateTime = Now();
    category.AppendChannel(channel);
  }
  EXPECT_FALSE(store.AnyChannelDue());

  // Only the channel in the last category gets the 600 s interval, so the search has to go past
  // the first category to reach it at 601 s.
  store.categories[1]->ChannelAt(0)->updateValue = 10;
  store.categories[1]->ChannelAt(0)->updateUnit = UpdateUnit::Minutes;
  clock.Advance(601s);
  EXPECT_TRUE(store.AnyChannelDue());
}

TEST(ChannelStore, StoreUpdateIsDueUntilStampedAndAfterTheStoreInterval) {
  ScopedFixedClock clock(kStart);
  ChannelStore store;
  EXPECT_TRUE(store.IsStoreUpdateDue());

  store.StampUpdateDate();
  EXPECT_EQ(store.updateDate, Now());
  // The two advances add up: 3600 s after the stamp is still within the hour, 3601 s is past it.
  clock.Advance(3600s);
  EXPECT_FALSE(store.IsStoreUpdateDue());
  clock.Advance(1s);
  EXPECT_TRUE(store.IsStoreUpdateDue());
}

}  // namespace
}  // namespace tw
