/*
 * Checks a Channel held in memory: its item list, the counts kept beside it, lookups by link and
 * by key, the error text, the password fields and copying. The tests build their channels
 * themselves, mostly through Item and AddItems, and compare the state after a step. The counts are
 * stored apart from the list, so appending leaves them alone until MarkAllItems(false),
 * RecountItems or ClearItems brings them into line. The test of the timed error text depends on
 * the clock, so it fixes the clock first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Channel.h"
#include "Clock.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<FeedItem> Item(const OptionalText& link, bool read = false) {
  auto item = std::make_unique<FeedItem>();
  item->link = link;
  item->read = read;
  return item;
}

// Links are numbered from 0 on every call, so a second call on one channel would repeat links. The
// items are unread.
void AddItems(Channel& channel, int count) {
  for (int i = 0; i < count; ++i) channel.AppendItem(Item(u"http://example.com/" + IntToText(i)));
}

TEST(Channel, NewChannelFollowsTheStoreAndPreDownloadsImagesOnly) {
  const Channel channel;
  EXPECT_EQ(channel.ID, 0);
  EXPECT_EQ(channel.updateValue, -1);
  EXPECT_EQ(channel.status, ChannelStatus::Idle);
  EXPECT_TRUE(channel.showEmbedImages && channel.dwnldEmbedImages);
  EXPECT_FALSE(channel.dwnldStories || channel.dwnldPodcasts);
}

TEST(Channel, ItemCountsIgnoreValuesOutOfTheirRange) {
  struct Case {
    std::int32_t set;
    std::int32_t itemCount;
    std::int32_t newItemCount;
  };
  // Each setter starts from 5.
  const Case cases[] = {{7, 7, 7}, {1, 1, 1}, {0, 5, 0}, {-1, 5, 5}};
  // Zero is where the setters differ: SetItemCount(0) is ignored and leaves 5, while
  // SetNewItemCount(0) is taken. Both ignore -1.
  for (const Case& c : cases) {
    Channel channel;
    channel.SetItemCount(5);
    channel.SetNewItemCount(5);
    channel.SetItemCount(c.set);
    channel.SetNewItemCount(c.set);
    EXPECT_EQ(channel.ItemCount(), c.itemCount) << "set " << c.set;
    EXPECT_EQ(channel.NewItemCount(), c.newItemCount) << "set " << c.set;
  }
}

TEST(Channel, ClearItemsEmptiesTheChannelAndItsCounts) {
  Channel channel;
  AddItems(channel, 3);
  channel.SetItemCount(3);
  channel.SetNewItemCount(2);
  channel.matchCount = 4;
  // The item count must drop from 3 to 0 here although SetItemCount(0) would leave it at 3.
  channel.ClearItems();
  EXPECT_TRUE(channel.Items().empty());
  EXPECT_EQ(channel.ItemCount(), 0);
  EXPECT_EQ(channel.NewItemCount(), 0);
  EXPECT_EQ(channel.matchCount, 0);
}

TEST(Channel, MarkAllItemsOnTwelveItems) {
  Channel channel;
  AddItems(channel, 12);

  channel.MarkAllItems(false);
  EXPECT_EQ(channel.ItemCount(), 12);
  EXPECT_EQ(channel.NewItemCount(), 12);
  EXPECT_EQ(channel.CountReadItems(), 0);
  EXPECT_TRUE(channel.itemsChanged);

  // The thirteenth item is appended unread. MarkAllItems(true) marks it too, so counting the list
  // gives 13 while the stored count stays at 12.
  channel.AppendItem(Item(u"late"));
  channel.MarkAllItems(true);
  EXPECT_EQ(channel.NewItemCount(), 0);
  EXPECT_EQ(channel.ItemCount(), 12) << "marking read does not recount";
  EXPECT_EQ(channel.CountReadItems(), 13);
}

TEST(Channel, RecountItemsCanReachZero) {
  Channel channel;
  channel.SetItemCount(9);
  EXPECT_EQ(channel.RecountItems(), 0);
  EXPECT_EQ(channel.ItemCount(), 0);
}

TEST(Channel, FindItemByLinkIgnoresLetterCase) {
  Channel channel;
  channel.AppendItem(Item(u"http://Example.com/A"));
  channel.AppendItem(Item(std::nullopt));
  channel.AppendItem(Item(u"http://example.com/a"));
  const auto& items = channel.Items();

  EXPECT_EQ(channel.FindItemByLink(u"HTTP://EXAMPLE.COM/a"), items[0].get());
  EXPECT_EQ(channel.FindItemByLink(std::nullopt), items[1].get());
  EXPECT_EQ(channel.FindItemByLink(u""), nullptr);

  // The search begins behind the given item: from item 0 it skips item 1 and finds item 2, and
  // from item 2 nothing is left. A start item that is not in the list gives null instead of
  // falling back to the first match.
  EXPECT_EQ(channel.FindNextItemByLink(u"http://example.com/a", items[0].get()), items[2].get());
  EXPECT_EQ(channel.FindNextItemByLink(u"http://example.com/a", items[2].get()), nullptr);
  const FeedItem stranger;
  EXPECT_EQ(channel.FindNextItemByLink(u"http://example.com/a", &stranger), nullptr);
}

TEST(Channel, IndexOfItem) {
  Channel channel;
  AddItems(channel, 2);
  EXPECT_EQ(channel.IndexOfItem(channel.Items()[1].get()), 1);
  const FeedItem stranger;
  EXPECT_EQ(channel.IndexOfItem(&stranger), -1);
  EXPECT_EQ(channel.IndexOfItem(nullptr), -1);
}

TEST(Channel, AppendItemIgnoresAnEmptyPointer) {
  Channel channel;
  channel.AppendItem(nullptr);
  EXPECT_TRUE(channel.Items().empty());
}

TEST(Channel, ReplaceItemsHandsBackThePreviousList) {
  Channel channel;
  AddItems(channel, 2);
  // Ownership passes to the returned list, so this pointer stays good for the comparison below.
  const FeedItem* first = channel.Items()[0].get();
  const ItemKey before = channel.KeyOfItem(0);

  Channel::ItemList fresh;
  fresh.push_back(Item(u"fresh"));
  // The empty pointer is dropped on the way in, so two entries become one item.
  fresh.push_back(nullptr);
  const Channel::ItemList previous = channel.ReplaceItems(std::move(fresh));

  ASSERT_EQ(previous.size(), 2u);
  EXPECT_EQ(previous[0].get(), first);
  ASSERT_EQ(channel.Items().size(), 1u);
  EXPECT_EQ(channel.Items()[0]->link, u"fresh");
  EXPECT_EQ(channel.ItemOf(before), nullptr) << "a key of the previous list names nothing";
  // Place 0 and the channel's ID are the same as in the old key; the list part tells the two
  // apart.
  EXPECT_EQ(channel.ItemOf(channel.KeyOfItem(0)), channel.Items()[0].get());
}

TEST(Channel, AnItemKeyNamesItsItemWhileTheChannelKeepsItsList) {
  Channel channel;
  channel.ID = 7;
  AddItems(channel, 2);
  // A key joins the channel's ID, its list and a place, here 7, the current list and 1. All three
  // must fit for ItemOf to find the item.
  const ItemKey second = channel.KeyOfItem(1);
  Channel other;
  other.ID = 8;
  AddItems(other, 2);
  struct Case {
    const char* name;
    ItemKey key;
    const FeedItem* item;
  };
  const std::vector<Case> cases = {
      {"its place", second, channel.Items()[1].get()},
      {"a place past the end", channel.KeyOfItem(2), nullptr},
      {"no place", channel.KeyOfItem(-1), nullptr},
      {"another channel's list", other.KeyOfItem(1), nullptr},
      {"another channel", {8, second.list, 1}, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(channel.ItemOf(c.key), c.item) << c.name;

  channel.AppendItem(Item(u"appended"));
  EXPECT_EQ(channel.ItemOf(second), channel.Items()[1].get()) << "appending keeps the places";
  channel.ClearItems();
  EXPECT_EQ(channel.ItemOf(second), nullptr);
}

TEST(Channel, ErrorTextWithoutTimeIsKeptAsItStands) {
  Channel channel;
  channel.SetErrorText(u"read from the file", false);
  EXPECT_EQ(channel.errorText, u"read from the file");
  channel.SetErrorText(std::nullopt, false);
  EXPECT_EQ(channel.errorText, std::nullopt);
}

TEST(Channel, ErrorTextWithTimeEndsWithTheLocalTime) {
  // The clock stands at 21:05:30; the stamp uses the twelve-hour form and drops the seconds.
  const ScopedFixedClock clock(std::chrono::sys_days{2007y / 3 / 7} + 21h + 5min + 30s);
  Channel channel;
  channel.SetErrorText(u"Failed to parse the channel", true);
  EXPECT_EQ(channel.errorText, u"Failed to parse the channel@3/07/07 9:05 PM");
  // With no text the stamp stands alone, whereas without the time an absent text stays absent.
  channel.SetErrorText(std::nullopt, true);
  EXPECT_EQ(channel.errorText, u"@3/07/07 9:05 PM");
  EXPECT_EQ(AtTimeOfNow(u"Failed"), u"Failed@3/07/07 9:05 PM");
}

// Properties shows an empty field for a saved password that did not open; leaving it empty must
// not throw that password away.
TEST(Channel, ATypedPasswordReplacesAnUnopenedOneAndAnEmptyFieldKeepsIt) {
  struct Case {
    const char* what;
    OptionalText password, sealed, typed;
    OptionalText passwordAfter, sealedAfter;
  };
  const Case cases[] = {
      {"typed over an unopened one", {}, u"c2VhbGVk", u"new", u"new", {}},
      {"empty field over an unopened one", {}, u"c2VhbGVk", {}, {}, u"c2VhbGVk"},
      {"typed over a password", u"old", {}, u"new", u"new", {}},
      {"empty field over a password", u"old", {}, {}, {}, {}},
  };
  // An empty field clears a password that is open but keeps a sealed one, and a typed password
  // drops the sealed one so that the two are not both set.
  for (const Case& c : cases) {
    Channel channel;
    channel.password = c.password;
    channel.sealedPassword = c.sealed;
    channel.TakeTypedPassword(c.typed);
    EXPECT_EQ(channel.password, c.passwordAfter) << c.what;
    EXPECT_EQ(channel.sealedPassword, c.sealedAfter) << c.what;
  }
}

TEST(Channel, CopyChannelWithoutItems) {
  Channel source;
  source.ID = 7;
  source.title = u"Title";
  source.xmlUrl = std::nullopt;
  source.dwnldStories = true;
  AddItems(source, 2);
  Channel destination;
  destination.xmlUrl = u"http://old";
  AddItems(destination, 1);

  // The absent address overwrites the old one, dwnldStories stays at the destination's own value,
  // and the destination keeps its one item rather than taking the source's two.
  CopyChannel(source, destination, false);
  EXPECT_EQ(destination.ID, 7);
  EXPECT_EQ(destination.title, u"Title");
  EXPECT_EQ(destination.xmlUrl, std::nullopt);
  EXPECT_FALSE(destination.dwnldStories);
  EXPECT_EQ(destination.Items().size(), 1u);
}

TEST(Channel, CopyChannelWithItemsCopiesEachItemInOrder) {
  Channel source;
  source.AppendItem(Item(u"one", true));
  source.AppendItem(Item(u"two", false));
  Channel destination;
  AddItems(destination, 3);

  // The destination's three items give way to copies of the source's two. The copies are objects
  // of their own, so the channels share no item.
  CopyChannel(source, destination, true);
  ASSERT_EQ(destination.Items().size(), 2u);
  EXPECT_EQ(destination.Items()[0]->link, u"one");
  EXPECT_TRUE(destination.Items()[0]->read);
  EXPECT_EQ(destination.Items()[1]->link, u"two");
  EXPECT_NE(destination.Items()[0].get(), source.Items()[0].get());
}

}  // namespace
}  // namespace tw
