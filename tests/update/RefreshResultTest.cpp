// A refresh's result as the owner of the store applies it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RefreshResult.h"

namespace tw {
namespace {

// Applies hand-built refresh results to a store holding one channel and checks what the channel
// looks like afterwards. The fixture seeds channel 7 with one read item and an old error text, and
// each test varies how the refresh ended, passes the result to ApplyRefreshResult and inspects the
// same channel through its own pointer. Fresh items, titles, error state and back-off are covered,
// and so is a channel that has left the store. A result is moved into the call, so values needed
// later are copied first.
std::unique_ptr<FeedItem> Item(const std::u16string& link, bool read) {
  auto item = std::make_unique<FeedItem>();
  item->link = link;
  item->read = read;
  return item;
}

class RefreshResultTest : public testing::Test {
protected:
  // The old error text is there so that a test can tell a kept text from a replaced one.
  RefreshResultTest() {
    channel->ID = 7;
    channel->AppendItem(Item(u"https://example.org/1", true));
    channel->RecountItems();
    channel->errorText = u"an older failure";
    store.categories.push_back(std::make_unique<Category>(OptionalText(u"News")));
    store.categories.front()->AppendChannel(channel);
  }

  // The id must equal the fixture channel's ID, 7, because the result names its channel only by
  // number. Items, titles, times and error text stay at their defaults until a test sets them.
  RefreshResult Result(RefreshEnd end) const {
    RefreshResult result;
    result.channelId = 7;
    result.end = end;
    result.storedFeedName = u"Channel7.xml";
    return result;
  }

  ChannelStore store;
  // Shared with the category, so the channel outlives its removal from the store and can still be
  // inspected.
  ChannelPtr channel = std::make_shared<Channel>();
};

TEST_F(RefreshResultTest, FreshItemsTakeTheReadMarksOfTheItemsInMemory) {
  RefreshResult result = Result(RefreshEnd::Refreshed);
  result.items.push_back(Item(u"https://example.org/2", false));
  // Arrives unread although the item in memory with the same link is read. The mark has to carry
  // over by link, giving two items of which one is new.
  result.items.push_back(Item(u"https://example.org/1", false));
  result.feedKind = FeedKind::Rss2;
  result.encoding = u"utf-8";
  ASSERT_TRUE(result.updateTime.Parse("Fri, 15 Mar 2024 12:00:00 GMT"));
  const TimeStamp updated = result.updateTime;
  // Set to the opposite of what success leaves, so the checks below prove that both fields were
  // written.
  channel->status = ChannelStatus::Updating;
  channel->hasErrors = true;

  EXPECT_EQ(ApplyRefreshResult(store, std::move(result)), channel);

  ASSERT_EQ(channel->Items().size(), 2u);
  EXPECT_FALSE(channel->Items()[0]->read);
  EXPECT_TRUE(channel->Items()[1]->read);
  EXPECT_EQ(channel->ItemCount(), 2);
  EXPECT_EQ(channel->NewItemCount(), 1);
  EXPECT_TRUE(channel->itemsChanged);
  EXPECT_EQ(channel->status, ChannelStatus::Idle);
  EXPECT_FALSE(channel->hasErrors);
  EXPECT_EQ(channel->feedKind, FeedKind::Rss2);
  EXPECT_EQ(channel->encoding, u"utf-8");
  EXPECT_EQ(channel->updateTime, updated);
  EXPECT_EQ(channel->storedFeedName, u"Channel7.xml");
}

TEST_F(RefreshResultTest, AChannelStillCalledByItsPlaceholderTakesTheFeedsTitle) {
  // The number matches the channel's ID, which makes this title count as the placeholder.
  channel->title = u"Channel #7";
  RefreshResult result = Result(RefreshEnd::Refreshed);
  result.feedTitle = u"Harbour News";
  ApplyRefreshResult(store, std::move(result));
  EXPECT_EQ(channel->title, u"Harbour News");
  EXPECT_EQ(channel->feedTitle, u"Harbour News");

  // A title the channel has of its own stays.
  channel->title = u"Harbour";
  // Assigning a whole new result makes the moved-from object usable again.
  result = Result(RefreshEnd::Refreshed);
  result.feedTitle = u"Harbour News, renamed";
  ApplyRefreshResult(store, std::move(result));
  EXPECT_EQ(channel->title, u"Harbour");
  EXPECT_EQ(channel->feedTitle, u"Harbour News, renamed");
}

// Whatever did not bring fresh items leaves them, and shows the status that goes with the
// channel's error state; a stop or an untouched channel keeps that state as it is.
TEST_F(RefreshResultTest, AnyOtherEndKeepsTheItems) {
  struct Case {
    const char* name;
    RefreshEnd end;
    // The error state before the result is applied; the fields after it are what is expected
    // afterwards.
    bool hadErrors;
    ChannelStatus status;
    bool hasErrors;
    OptionalText errorText;
    OptionalText storedFeedName;
  };
  const std::vector<Case> cases = {
      {"download failed", RefreshEnd::DownloadFailed, false, ChannelStatus::Failed, true,
       u"Failed to download", u"Channel7.xml"},
      {"parse failed", RefreshEnd::ParseFailed, false, ChannelStatus::Failed, true,
       u"Failed to download", u"Channel7.xml"},
      {"stopped", RefreshEnd::Stopped, false, ChannelStatus::Idle, false, u"an older failure",
       u"Channel7.xml"},
      {"stopped after a failure", RefreshEnd::Stopped, true, ChannelStatus::Failed, true,
       u"an older failure", u"Channel7.xml"},
      {"untouched", RefreshEnd::Untouched, true, ChannelStatus::Failed, true, u"an older failure",
       std::nullopt},
      // Only the text says that the logo did not come.
      {"logo failed", RefreshEnd::LogoFailed, false, ChannelStatus::Updating, false,
       u"Failed to download", u"Channel7.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one channel, so each field a result may change is put back first.
    channel->status = ChannelStatus::Updating;
    channel->hasErrors = c.hadErrors;
    channel->errorText = u"an older failure";
    channel->storedFeedName.reset();
    RefreshResult result = Result(c.end);
    if (c.end == RefreshEnd::Untouched) result.storedFeedName.reset();
    // Given for every end, so the stopped and untouched cases show that the text is ignored there.
    result.errorText = u"Failed to download";
    // Compared by address afterwards: the very same item object must remain, not an equal copy.
    const FeedItem* before = channel->Items()[0].get();

    EXPECT_EQ(ApplyRefreshResult(store, std::move(result)), channel);

    EXPECT_EQ(channel->status, c.status);
    EXPECT_EQ(channel->hasErrors, c.hasErrors);
    EXPECT_EQ(channel->errorText, c.errorText);
    EXPECT_EQ(channel->storedFeedName, c.storedFeedName);
    ASSERT_EQ(channel->Items().size(), 1u);
    EXPECT_EQ(channel->Items()[0].get(), before);
  }
}

// A failure brings the channel's back-off and a success forgets it; a stop leaves it as it was.
TEST_F(RefreshResultTest, AFailureBacksTheChannelOffAndFreshItemsForgetIt) {
  TimeStamp retry;
  TimeStamp server;
  ASSERT_TRUE(retry.Parse("Fri, 15 Mar 2024 12:10:00 GMT"));
  ASSERT_TRUE(server.Parse("Fri, 15 Mar 2024 12:02:00 GMT"));
  // The success at the end of each round clears the back-off, so the second round cannot pass on
  // values left by the first.
  for (const RefreshEnd end : {RefreshEnd::DownloadFailed, RefreshEnd::ParseFailed}) {
    RefreshResult failed = Result(end);
    failed.failuresInRow = 2;
    failed.retryTime = retry;
    failed.serverRetryTime = server;
    ApplyRefreshResult(store, std::move(failed));
    EXPECT_EQ(channel->failuresInRow, 2);
    EXPECT_EQ(channel->retryTime, retry);
    EXPECT_EQ(channel->serverRetryTime, server);

    // This result carries no back-off of its own, so the 2 failures and the retry time must
    // survive it.
    ApplyRefreshResult(store, Result(RefreshEnd::Stopped));
    EXPECT_EQ(channel->failuresInRow, 2);
    EXPECT_EQ(channel->retryTime, retry);

    ApplyRefreshResult(store, Result(RefreshEnd::Refreshed));
    EXPECT_EQ(channel->failuresInRow, 0);
    EXPECT_FALSE(channel->retryTime.IsValid());
    EXPECT_FALSE(channel->serverRetryTime.IsValid());
  }
}

TEST_F(RefreshResultTest, AResultForAChannelThatLeftTheStoreChangesNothing) {
  store.RemoveChannel(channel.get());
  RefreshResult result = Result(RefreshEnd::Refreshed);
  result.items.push_back(Item(u"https://example.org/2", false));

  EXPECT_EQ(ApplyRefreshResult(store, std::move(result)), nullptr);

  ASSERT_EQ(channel->Items().size(), 1u);
  // Result() supplies a stored feed name, so an empty one here shows that nothing was copied to
  // the removed channel.
  EXPECT_FALSE(channel->storedFeedName);
  EXPECT_TRUE(store.categories.front()->Channels().empty());
}

}  // namespace
}  // namespace tw
