/*
 * Checks CarryOverReadState, which copies read flags from a previous list of items to a freshly
 * read one and reports whether that changed a flag. Most cases are rows of link, date and flag
 * that Items turns into FeedItem objects; Flags then reads the fresh list back as a vector of
 * booleans. Two further tests cover items that share no link and date, and two instants that look
 * the same in local time.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ReadStateCarryOver.h"
#include "ScopedEnv.h"

namespace tw {
namespace {

struct ItemValues {
  OptionalText link;
  const char* date;  // "" for none
  bool read;
};

FeedItemList Items(std::initializer_list<ItemValues> list) {
  FeedItemList items;
  for (const ItemValues& values : list) {
    auto item = std::make_unique<FeedItem>();
    item->link = values.link;
    // With "" the date stays invalid; two rows below rely on that to compare invalid dates with
    // each other and with a valid one.
    item->pubDate.Parse(values.date);
    item->read = values.read;
    items.push_back(std::move(item));
  }
  return items;
}

// Reduces a list to its flags in item order, so one comparison shows which item has the wrong
// state.
std::vector<bool> Flags(const FeedItemList& items) {
  std::vector<bool> flags;
  for (const auto& item : items) flags.push_back(item->read);
  return flags;
}

constexpr const char* kTen = "Wed, 07 Mar 2007 10:00:00 GMT";
constexpr const char* kEleven = "Wed, 07 Mar 2007 11:00:00 GMT";
const OptionalText kA = u"http://news.example.com/a";

TEST(CarryOverReadState, MatchesByLinkAndMinute) {
  // The flags and the changed value are expectations for the fresh list after the call; previous
  // is only the source.
  struct Case {
    const char* what;
    FeedItemList previous;
    FeedItemList fresh;
    std::vector<bool> flags;
    bool changed;
  };
  // Not const, because the call under test writes into each row's fresh list. Dates match by UTC
  // minute: 10:00:10 and 10:00:50 are the same, while 10:00:59 and 10:01:00 are not, though only a
  // second apart.
  Case cases[] = {
      {"same link and date", Items({{kA, kTen, true}}), Items({{kA, kTen, false}}), {true}, true},
      {"an unread previous item wins over the file",
       Items({{kA, kTen, false}}), Items({{kA, kTen, true}}), {false}, true},
      {"date a minute later",
       Items({{kA, kTen, true}}), Items({{kA, "Wed, 07 Mar 2007 10:01:00 GMT", false}}), {false},
       false},
      {"seconds within the minute",
       Items({{kA, "Wed, 07 Mar 2007 10:00:10 GMT", true}}),
       Items({{kA, "Wed, 07 Mar 2007 10:00:50 GMT", false}}), {true}, true},
      {"one second, but the next minute",
       Items({{kA, "Wed, 07 Mar 2007 10:00:59 GMT", true}}),
       Items({{kA, "Wed, 07 Mar 2007 10:01:00 GMT", false}}), {false}, false},
      {"the same instant in another zone",
       Items({{kA, "Wed, 07 Mar 2007 05:00:00 -0500", true}}), Items({{kA, kTen, false}}),
       {true}, true},
      {"links differ in case",
       Items({{u"HTTP://News.Example.COM/a", kTen, true}}), Items({{kA, kTen, false}}), {true},
       true},
      {"links equal by full case folding",
       Items({{u"http://example.com/STRASSE", kTen, true}}),
       Items({{u"http://example.com/straße", kTen, false}}), {true}, true},
      {"other links", Items({{kA, kTen, true}}),
       Items({{u"http://news.example.com/b", kTen, false}}), {false}, false},
      {"two absent links", Items({{std::nullopt, kTen, true}}),
       Items({{std::nullopt, kTen, false}}), {true}, true},
      {"an absent and an empty link", Items({{std::nullopt, kTen, true}}),
       Items({{u"", kTen, false}}), {false}, false},
      {"two invalid dates", Items({{kA, "", true}}), Items({{kA, "", false}}), {true}, true},
      {"an invalid and a valid date", Items({{kA, "", true}}), Items({{kA, kTen, false}}),
       {false}, false},
      {"same link, different dates: each its own",
       Items({{kA, kTen, true}, {kA, kEleven, false}}),
       Items({{kA, kEleven, true}, {kA, kTen, false}}), {false, true}, true},
      {"two fresh alike: the first takes the only previous one's state",
       Items({{kA, kTen, true}}), Items({{kA, kTen, false}, {kA, kTen, false}}), {true, false},
       true},
      {"items alike on both sides pair off in order, each keeping its own flag",
       Items({{kA, kTen, false}, {kA, kTen, true}}), Items({{kA, kTen, true}, {kA, kTen, false}}),
       {false, true}, true},
      {"two previous alike: the first pairs with the fresh one",
       Items({{kA, kTen, false}, {kA, kTen, true}}), Items({{kA, kTen, false}}), {false}, false},
      {"same flag carried changes nothing",
       Items({{kA, kTen, true}}), Items({{kA, kTen, true}}), {true}, false},
      {"no previous items", Items({}), Items({{kA, kTen, true}}), {true}, false},
  };
  for (Case& c : cases) {
    // This has to run before Flags reads the fresh list. The result tells whether a flag ended up
    // different, not whether items matched: a read item paired with a read item gives false.
    EXPECT_EQ(CarryOverReadState(c.previous, c.fresh), c.changed) << c.what;
    EXPECT_EQ(Flags(c.fresh), c.flags) << c.what;
  }
}

// Without a link and date in common, items are known by their guid, then by title and date; only
// items with none of link, guid and title pair off by their place.
TEST(CarryOverReadState, FallsBackOnGuidThenTitleAndDateThenPlace) {
  // Makes items without a link, so that link and date can never decide a pairing in this test.
  const auto item = [](OptionalText guid, OptionalText title, const char* date, bool read) {
    auto made = std::make_unique<FeedItem>();
    made->guid = std::move(guid);
    made->title = std::move(title);
    made->pubDate.Parse(date);
    made->read = read;
    return made;
  };
  FeedItemList previous;
  previous.push_back(item(u"g1", u"One", kTen, true));
  previous.push_back(item(std::nullopt, u"Two", kTen, true));
  previous.push_back(item(std::nullopt, std::nullopt, kTen, true));
  previous.push_back(item(std::nullopt, u"Gone", kTen, true));
  // The fresh items stand in another order than the previous ones, so pairing by position alone
  // would give wrong flags.
  FeedItemList fresh;
  fresh.push_back(item(std::nullopt, std::nullopt, kEleven, false));
  fresh.push_back(item(std::nullopt, u"New", kTen, false));
  fresh.push_back(item(std::nullopt, u"Two", kTen, false));
  fresh.push_back(item(u"g1", u"One, retitled", kEleven, false));
  EXPECT_TRUE(CarryOverReadState(previous, fresh));
  // "g1" is found by guid despite its new title and date, and "Two" by title and date. The item
  // with neither guid nor title pairs with its like although the dates differ. "New" stays unread,
  // because "Gone" has a title and so is not handed out by place.
  EXPECT_EQ(Flags(fresh), (std::vector<bool>{true, false, true, true}));
}

// At the end of daylight saving time the same local minute comes twice; the headlines show the
// two items alike, but they are an hour apart.
TEST(CarryOverReadState, ComparesInUtcNotByTheLocalText) {
  // In this zone 05:30 UTC is 1:30 AM at offset -4, and 06:30 UTC is 1:30 AM again at offset -5,
  // after the clocks went back.
  const test::ScopedTimeZone zone("America/New_York");
  const FeedItemList previous = Items({{kA, "Sun, 05 Nov 2023 05:30:00 GMT", true}});
  FeedItemList fresh = Items({{kA, "Sun, 05 Nov 2023 06:30:00 GMT", false}});
  // The test proves something only if both dates really look alike on display, so a difference
  // here stops it.
  ASSERT_EQ(previous[0]->DisplayDate(), fresh[0]->DisplayDate());
  EXPECT_FALSE(CarryOverReadState(previous, fresh));
  EXPECT_FALSE(fresh[0]->read);
}

}  // namespace
}  // namespace tw
