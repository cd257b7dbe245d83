/*
 * Checks the store that holds the categories and gives out channel IDs. Channels enter one by one
 * through AddChannelByUrl or in bulk through MergeCategories, and both must keep an address from
 * standing twice in one category and leave nextID past the IDs given. The category filter in the
 * view is shared state: it decides where a channel is added and where it is removed, but not
 * whether an address counts as subscribed. RecomputeNextID is called by hand after removals. The
 * helpers build categories directly, which leaves nextID alone, so several tests set it
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ChannelStore.h"

namespace tw {
namespace {

// An ID of 0 means that none was given; a merge then assigns one. The title repeats the address so
// that a copied title can be recognized.
std::shared_ptr<Channel> MakeChannel(const OptionalText& url, std::int32_t id = 0) {
  auto channel = std::make_shared<Channel>();
  channel->xmlUrl = url;
  channel->title = url;
  channel->ID = id;
  return channel;
}

// The list holds pointers, so the returned reference stays valid when later categories make the
// list grow.
Category& AddCategory(CategoryList& categories, const OptionalText& name) {
  return *categories.emplace_back(std::make_unique<Category>(name));
}

// A channel without an address shows up as "-", which keeps the positions in step with the list.
std::vector<std::u16string> Urls(const Category& category) {
  std::vector<std::u16string> urls;
  for (const auto& channel : category.Channels()) urls.push_back(channel->xmlUrl.value_or(u"-"));
  return urls;
}

std::vector<std::int32_t> Ids(const Category& category) {
  std::vector<std::int32_t> ids;
  for (const auto& channel : category.Channels()) ids.push_back(channel->ID);
  return ids;
}

TEST(ChannelStore, TakeNextIdNeverHandsOutZero) {
  ChannelStore store;
  EXPECT_EQ(store.TakeNextID(), 1);
  EXPECT_EQ(store.TakeNextID(), 2);
  EXPECT_EQ(store.nextID, 3);
  // A negative counter is treated as if it were at the start, so the next ID is 1.
  store.nextID = -4;
  EXPECT_EQ(store.TakeNextID(), 1);
}

TEST(ChannelStore, TakeNextIdSkipsIdsInUseWhenNextIdLagsBehind) {
  ChannelStore store;
  Category& category = AddCategory(store.categories, u"News");
  category.AppendChannel(MakeChannel(u"http://a", 3));
  category.AppendChannel(MakeChannel(u"http://b", 4));
  // An imported head can carry a nextID below the IDs the store already gave out.
  store.nextID = 3;
  // Counting starts at 3, passes over 3 and 4, which are taken, and gives 5.
  EXPECT_EQ(store.TakeNextID(), 5);
  EXPECT_EQ(store.nextID, 6);
}

// A damaged or hostile file can carry the largest ID, or a nextID at it; the counter neither
// wraps round into IDs below 1 nor hands out an ID in use.
TEST(ChannelStore, IdsAtTheTopOfTheRangeGoOnFromOne) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  ChannelStore store;
  store.nextID = kLargest;
  // The largest ID is itself handed out. The step after it would overflow, so the counter goes on
  // from 1.
  EXPECT_EQ(store.TakeNextID(), kLargest);
  EXPECT_EQ(store.TakeNextID(), 1);

  Category& category = AddCategory(store.categories, u"News");
  category.AppendChannel(MakeChannel(u"http://a", kLargest));
  category.AppendChannel(MakeChannel(u"http://b", 1));
  store.RecomputeNextID();
  // One past the highest ID does not fit in 32 bits, so nextID stops at the largest value. The
  // next call finds that one taken, goes round to 1, finds it taken as well and gives 2.
  EXPECT_EQ(store.nextID, kLargest);
  EXPECT_EQ(store.TakeNextID(), 2);

  ChannelStore merged;
  CategoryList given;
  Category& imported = AddCategory(given, u"Imported");
  imported.AppendChannel(MakeChannel(u"http://a", kLargest));
  imported.AppendChannel(MakeChannel(u"http://b"));
  imported.AppendChannel(MakeChannel(u"http://c", kLargest));
  merged.MergeCategories(given);
  // The first channel keeps the largest ID, the second has none and gets 1, and the third finds
  // its ID taken by the first and gets 2.
  EXPECT_EQ(Ids(*merged.categories[0]), (std::vector<std::int32_t>{kLargest, 1, 2}));
  EXPECT_EQ(merged.nextID, 3);
}

TEST(ChannelStore, MergingThousandsOfChannelsKeepsEveryAddressOnceWithItsOwnId) {
  constexpr int kChannels = 20'000;
  ChannelStore store;
  // Address 7 is in the store before the merge, so both of its copies in the given list have to be
  // dropped.
  AddCategory(store.categories, u"News").AppendChannel(MakeChannel(u"http://example.com/7", 7));
  store.nextID = 8;
  CategoryList given;
  Category& news = AddCategory(given, u"news");
  for (int n = 1; n <= kChannels; ++n) {
    // Every address twice, in two letter cases; the IDs of a foreign file are all 0.
    news.AppendChannel(MakeChannel(u"http://example.com/" + IntToText(n)));
    news.AppendChannel(MakeChannel(u"HTTP://EXAMPLE.COM/" + IntToText(n)));
  }
  // Two absent addresses count as the same address, so only the first of these channels is kept.
  news.AppendChannel(MakeChannel(std::nullopt));
  news.AppendChannel(MakeChannel(std::nullopt));

  store.MergeCategories(given);
  ASSERT_EQ(store.categories.size(), 1u);
  const Category& merged = *store.categories[0];
  // 20,001 in all: the one already there, 19,999 new addresses, since number 7 is no addition, and
  // one channel without an address.
  ASSERT_EQ(merged.ChannelCount(), std::size_t{kChannels} + 1);
  // Position 0 still holds the channel for address 7, so the first one merged stands at position 1
  // with the first free ID, 8.
  EXPECT_EQ(merged.ChannelAt(1)->xmlUrl, u"http://example.com/1");
  EXPECT_EQ(merged.ChannelAt(1)->ID, 8);
  EXPECT_EQ(merged.ChannelAt(kChannels)->xmlUrl, std::nullopt);
  std::vector<std::int32_t> ids = Ids(merged);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "no ID twice";
  // The IDs are sorted by now, so the last is the highest.
  EXPECT_EQ(store.nextID, ids.back() + 1);
}

TEST(ChannelStore, FirstChannelsOfAFreshStoreGoToANewDefaultCategory) {
  ChannelStore store;
  // The store has no category yet, so this call creates one; the second call finds it and adds no
  // other.
  EXPECT_TRUE(store.AddChannelByUrl(u"http://a", u"A"));
  EXPECT_TRUE(store.AddChannelByUrl(u"http://b", u"B"));
  ASSERT_EQ(store.categories.size(), 1u);
  const Category& category = *store.categories[0];
  EXPECT_EQ(category.Name(), u"Default");
  EXPECT_EQ(Ids(category), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(store.nextID, 3);
  EXPECT_EQ(category.ChannelAt(1)->title, u"B");
}

TEST(ChannelStore, AddedChannelTakesTheStoreInterval) {
  ChannelStore store;
  // Set before the channel is added, because the new channel takes over the interval the store has
  // at that moment.
  store.updateValue = 15;
  store.updateUnit = UpdateUnit::Minutes;
  ASSERT_TRUE(store.AddChannelByUrl(u"http://a", u"A"));
  const auto channel = store.categories[0]->ChannelAt(0);
  EXPECT_EQ(channel->updateValue, 15);
  EXPECT_EQ(channel->updateUnit, UpdateUnit::Minutes);
}

TEST(ChannelStore, AddChannelByUrlGoesToTheShownCategoryElseTheFirst) {
  struct Case {
    std::int32_t filter;
    std::size_t target;
  };
  // The filter is a position in the category list. Here -1 shows all, while 2 is past the end of
  // two categories and -7 is below the range; all three fall back to the first category.
  const Case cases[] = {{-1, 0}, {1, 1}, {2, 0}, {-7, 0}};
  for (const Case& c : cases) {
    ChannelStore store;
    AddCategory(store.categories, u"First");
    AddCategory(store.categories, u"Second");
    store.view.categoryFilter = c.filter;
    EXPECT_TRUE(store.AddChannelByUrl(u"http://a", u"A"));
    EXPECT_EQ(store.categories[c.target]->ChannelCount(), 1u) << "filter " << c.filter;
    // With two categories, 1 - target is the other one, which must stay empty.
    EXPECT_EQ(store.categories[1 - c.target]->ChannelCount(), 0u) << "filter " << c.filter;
  }
}

TEST(ChannelStore, AddChannelByUrlRefusesAnAddressTheShownCategoryHas) {
  ChannelStore store;
  AddCategory(store.categories, u"First").AppendChannel(MakeChannel(u"http://Example.com/Feed", 1));
  AddCategory(store.categories, u"Second");
  store.nextID = 2;

  EXPECT_FALSE(store.AddChannelByUrl(u"HTTP://EXAMPLE.COM/feed", u"Again"));
  EXPECT_EQ(store.categories[0]->ChannelCount(), 1u);
  // A refused address uses up no ID.
  EXPECT_EQ(store.nextID, 2);

  store.view.categoryFilter = 1;
  // Only the category that would receive the channel is searched, so the same feed may stand in a
  // second category.
  EXPECT_TRUE(store.AddChannelByUrl(u"http://example.com/feed", u"Elsewhere"));
  EXPECT_EQ(store.categories[1]->ChannelCount(), 1u);
}

TEST(ChannelStore, MergeAddsToCategoriesOfTheSameNameInAnyLetterCase) {
  ChannelStore store;
  AddCategory(store.categories, u"News").AppendChannel(MakeChannel(u"http://a", 1));
  store.nextID = 2;

  CategoryList given;
  Category& news = AddCategory(given, u"NEWS");
  news.AppendChannel(MakeChannel(u"HTTP://A"));
  news.AppendChannel(MakeChannel(u"http://b", 5));
  news.AppendChannel(MakeChannel(u"http://c"));
  AddCategory(given, u"Empty");
  AddCategory(given, u"Sport").AppendChannel(MakeChannel(u"http://a"));

  EXPECT_TRUE(store.MergeCategories(given));
  ASSERT_EQ(store.categories.size(), 2u) << "a category without channels is not created";
  EXPECT_EQ(store.categories[0]->Name(), u"News");
  EXPECT_EQ(Urls(*store.categories[0]),
            (std::vector<std::u16string>{u"http://a", u"http://b", u"http://c"}));
  EXPECT_EQ(Ids(*store.categories[0]), (std::vector<std::int32_t>{1, 5, 6}));
  EXPECT_EQ(store.categories[1]->Name(), u"Sport");
  EXPECT_EQ(Ids(*store.categories[1]), (std::vector<std::int32_t>{7}));
  EXPECT_EQ(store.nextID, 8);
}

TEST(ChannelStore, MergeGivesAFreshIdWhenTheGivenOneIsTaken) {
  ChannelStore store;
  AddCategory(store.categories, u"News").AppendChannel(MakeChannel(u"http://a", 1));
  store.nextID = 2;

  CategoryList given;
  // ID 1 is taken by the store, so b gets 2. The 9 of c is free and kept, which moves nextID to
  // 10; d finds 9 taken and gets 10. A negative ID is no ID, so e gets 11.
  Category& imported = AddCategory(given, u"Imported");
  imported.AppendChannel(MakeChannel(u"http://b", 1));
  imported.AppendChannel(MakeChannel(u"http://c", 9));
  imported.AppendChannel(MakeChannel(u"http://d", 9));
  imported.AppendChannel(MakeChannel(u"http://e", -2));

  store.MergeCategories(given);
  EXPECT_EQ(Ids(*store.categories[1]), (std::vector<std::int32_t>{2, 9, 10, 11}));
  EXPECT_EQ(store.nextID, 12);
}

TEST(ChannelStore, MergedChannelIsACopyThatFollowsTheStoreInterval) {
  ChannelStore store;
  CategoryList given;
  const auto original = MakeChannel(u"http://a", 3);
  // Values that differ from a new channel's, so that the checks below can tell what is copied. ID
  // and title come across; the interval, the story download setting and the items do not.
  original->updateValue = 4;
  original->dwnldStories = true;
  original->AppendItem(std::make_unique<FeedItem>());
  AddCategory(given, std::nullopt).AppendChannel(original);

  store.MergeCategories(given);
  ASSERT_EQ(store.categories.size(), 1u);
  EXPECT_EQ(store.categories[0]->Name(), std::nullopt);
  const auto merged = store.categories[0]->ChannelAt(0);
  EXPECT_NE(merged, original);
  EXPECT_EQ(merged->ID, 3);
  EXPECT_EQ(merged->title, u"http://a");
  // -1 marks a channel with no interval of its own.
  EXPECT_EQ(merged->updateValue, -1);
  EXPECT_FALSE(merged->dwnldStories);
  EXPECT_TRUE(merged->Items().empty());

  CategoryList again;
  AddCategory(again, std::nullopt).AppendChannel(MakeChannel(u"http://b"));
  store.MergeCategories(again);
  ASSERT_EQ(store.categories.size(), 1u) << "two unnamed categories are the same category";
  EXPECT_EQ(store.categories[0]->ChannelCount(), 2u);
}

TEST(ChannelStore, RemoveChannelFromTheShownCategoryOrFromAll) {
  struct Case {
    std::int32_t filter;
    std::size_t left0;
    std::size_t left1;
  };
  // The first category holds the shared channel and one more, the second only the shared one.
  // Filter 0 or 1 takes it from that category alone. With -1 it goes from both, and so it does
  // with 5, which is out of range: unlike adding, removing then does not fall back to the first
  // category.
  const Case cases[] = {{-1, 1, 0}, {0, 1, 1}, {1, 2, 0}, {5, 1, 0}};
  for (const Case& c : cases) {
    ChannelStore store;
    const auto shared = MakeChannel(u"http://a", 1);
    Category& first = AddCategory(store.categories, u"First");
    first.AppendChannel(shared);
    first.AppendChannel(MakeChannel(u"http://b", 2));
    AddCategory(store.categories, u"Second").AppendChannel(shared);
    store.view.categoryFilter = c.filter;

    EXPECT_TRUE(store.RemoveChannel(shared.get()));
    ASSERT_EQ(store.categories.size(), 2u) << "emptied categories stay";
    EXPECT_EQ(store.categories[0]->ChannelCount(), c.left0) << "filter " << c.filter;
    EXPECT_EQ(store.categories[1]->ChannelCount(), c.left1) << "filter " << c.filter;
  }
}

TEST(ChannelStore, RemovedChannelLivesOnWhileSomeoneHoldsIt) {
  ChannelStore store;
  ASSERT_TRUE(store.AddChannelByUrl(u"http://a", u"A"));
  // A second owner beside the store. Without it the removal would destroy the channel, and reading
  // its title below would touch freed memory.
  std::shared_ptr<Channel> shown = store.categories[0]->ChannelAt(0);
  const std::weak_ptr<Channel> watch = shown;

  store.RemoveChannel(shown.get());
  EXPECT_EQ(store.categories[0]->ChannelCount(), 0u);
  EXPECT_FALSE(store.IsUrlSubscribed(u"http://a"));
  EXPECT_EQ(shown->title, u"A");

  shown.reset();
  // The last holder has let go, so the store kept no hidden reference to the channel.
  EXPECT_TRUE(watch.expired());
}

TEST(ChannelStore, RecomputeNextIdAfterDeletes) {
  ChannelStore store;
  // The three channels get the IDs 1, 2 and 3 in this order.
  for (const char16_t* url : {u"http://1", u"http://2", u"http://3"})
    store.AddChannelByUrl(url, url);
  Category& category = *store.categories[0];

  store.RemoveChannel(category.ChannelAt(0).get());
  store.RecomputeNextID();
  EXPECT_EQ(store.nextID, 4) << "a lower ID leaves nextID";

  // The list now holds the IDs 2 and 3, so position 1 is the channel with the highest.
  store.RemoveChannel(category.ChannelAt(1).get());
  store.RecomputeNextID();
  EXPECT_EQ(store.nextID, 3) << "the highest ID is given again";

  store.RemoveChannel(category.ChannelAt(0).get());
  store.RecomputeNextID();
  // With no channel left, the count begins at 1 again.
  EXPECT_EQ(store.nextID, 1);
}

TEST(ChannelStore, IsUrlSubscribedLooksInEveryCategory) {
  ChannelStore store;
  AddCategory(store.categories, u"First");
  AddCategory(store.categories, u"Second")
      .AppendChannel(MakeChannel(u"http://Example.com/Feed", 1));
  // Shows the first category only; the address is in the second and must be found all the same.
  store.view.categoryFilter = 0;
  EXPECT_TRUE(store.IsUrlSubscribed(u"http://example.com/FEED"));
  EXPECT_FALSE(store.IsUrlSubscribed(u"http://example.com/other"));
}

TEST(ChannelStore, DefaultCategoryByName) {
  CategoryList categories;
  EXPECT_EQ(FindDefaultCategory(categories), nullptr);
  AddCategory(categories, std::nullopt);
  AddCategory(categories, u"News");
  // Neither an absent name nor another name passes for the default one.
  EXPECT_EQ(FindDefaultCategory(categories), nullptr);
  Category& lower = AddCategory(categories, u"default");
  EXPECT_EQ(FindDefaultCategory(categories), &lower);

  // Appends a new category even though one named default exists, so a caller that wants just one
  // has to look with FindDefaultCategory first.
  Category* added = AddDefaultCategory(categories);
  EXPECT_EQ(categories.back().get(), added);
  EXPECT_EQ(added->Name(), u"Default");
  EXPECT_EQ(FindDefaultCategory(categories), &lower) << "the first one wins";
}

}  // namespace
}  // namespace tw
