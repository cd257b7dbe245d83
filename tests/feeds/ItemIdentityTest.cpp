/*
 * Checks how MatchStoredItems pairs a stored list of feed items with a held one. A case gives both
 * lists as plain values, Items builds real FeedItem objects from them, and the pointers that come
 * back are turned into positions in the held list, so a whole pairing compares as one vector of
 * integers. The cases go from the strongest key to the weakest: link and date, guid, title and
 * date, then order alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ItemIdentity.h"

namespace tw {
namespace {

struct ItemValues {
  OptionalText link;
  OptionalText guid;
  OptionalText title;
  const char* date = "";  // "" for none
};

FeedItemList Items(const std::vector<ItemValues>& list) {
  FeedItemList items;
  for (const ItemValues& values : list) {
    auto item = std::make_unique<FeedItem>();
    item->link = values.link;
    item->guid = values.guid;
    item->title = values.title;
    // The result is not checked, because "" is how a row asks for an item without a date.
    item->pubDate.Parse(values.date);
    items.push_back(std::move(item));
  }
  return items;
}

constexpr const char* kTen = "Wed, 07 Mar 2007 10:00:00 GMT";
constexpr const char* kEleven = "Wed, 07 Mar 2007 11:00:00 GMT";
const OptionalText kShow = u"http://talk.example.com/show";

// The stored items in order, each as the place of its match among the held items (-1 for none).
TEST(ItemIdentity, EachStoredItemFindsTheHeldItemItIs) {
  struct Case {
    const char* what;
    std::vector<ItemValues> stored;
    std::vector<ItemValues> held;
    std::vector<int> matches;
  };
  // In the "weaker match" row, the second stored item takes held 0 by link and date although its
  // guid also fits held 1. That leaves held 1 for the first stored item, which has only the guid,
  // so the places are {1, 0}.
  const Case cases[] = {
      {"one link, two dates, and one link and date twice: the first goes with the first",
       {{kShow, {}, {}, kTen}, {kShow, {}, {}, kEleven}, {kShow, {}, {}, kEleven}},
       {{kShow, {}, {}, kTen}, {kShow, {}, {}, kEleven}, {kShow, {}, {}, kEleven}},
       {0, 1, 2}},
      {"by link and date whatever the order; links without case, a moved date is none",
       {{u"http://x.example/B", {}, {}, kTen}, {u"http://x.example/a", {}, {}, kTen}},
       {{u"http://x.example/a", {}, {}, kTen},
        {u"http://x.example/b", {}, {}, kTen},
        {u"http://x.example/a", {}, {}, kEleven}},
       {1, 0}},
      {"without links by guid, whatever the dates say",
       {{{}, u"ep-2", {}, kEleven}, {{}, u"ep-1", {}, kTen}},
       {{{}, u"ep-1", {}, kTen}, {{}, u"ep-2", {}, kTen}},
       {1, 0}},
      {"then by title and date",
       {{{}, {}, u"Second", kEleven}, {{}, {}, u"First", kTen}, {{}, {}, u"First", kEleven}},
       {{{}, {}, u"First", kTen}, {{}, {}, u"Second", kEleven}},
       {1, 0, -1}},
      {"what is left pairs off in order; a held item goes once",
       {{{}, {}, {}, kTen}, {{}, {}, {}, kTen}, {{}, {}, {}, kTen}},
       {{{}, {}, {}, kEleven}, {{}, {}, {}, kEleven}},
       {0, 1, -1}},
      {"a weaker match never takes what a stronger one gives",
       {{{}, u"g", {}, kTen}, {kShow, u"g", {}, kTen}},
       {{kShow, {}, {}, kTen}, {{}, u"g", {}, kTen}},
       {1, 0}},
      {"what a stronger match took is passed over when the rest pair off",
       {{{}, {}, {}, kTen}, {kShow, {}, {}, kTen}},
       {{kShow, {}, {}, kTen}, {{}, {}, {}, kTen}},
       {1, 0}},
  };
  for (const Case& c : cases) {
    const FeedItemList stored = Items(c.stored);
    const FeedItemList held = Items(c.held);
    // The matches are plain pointers into held, so held has to stay alive and unchanged until they
    // are translated below.
    const std::vector<const FeedItem*> matches = MatchStoredItems(stored, held);
    std::vector<int> places;
    for (const FeedItem* match : matches) {
      // Stays -1 for a null match, since Items puts no null pointer into held.
      int place = -1;
      for (std::size_t i = 0; i < held.size(); ++i) {
        if (held[i].get() == match) place = static_cast<int>(i);
      }
      places.push_back(place);
    }
    EXPECT_EQ(places, c.matches) << c.what;
  }
}

}  // namespace
}  // namespace tw
