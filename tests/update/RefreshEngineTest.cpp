// Refreshes of one channel and of the whole store against a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChannelFiles.h"
#include "Clock.h"
#include "RefreshEngine.h"
#include "RefreshFixture.h"
#include "Resources.h"
#include "StorageNames.h"
#include "StorePersistence.h"
#include "StoredFeed.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Noon UTC on a Friday. The fixture fixes the clock to it, so update times and error texts can be
// compared exactly and the due times below can be set to the second.
const std::chrono::system_clock::time_point kNow =
    std::chrono::sys_days{std::chrono::year{2024} / 3 / 15} + 12h;

// An item with a picture, a story and a podcast, and an item with a story only.
constexpr const char* kWholeFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Tide</title><link>{base}/</link>
<image><url>{base}/logo.png</url><title>Tide</title><link>{base}/</link></image>
<item><title>One</title><link>{base}/story/1</link><pubDate>Fri, 15 Mar 2024 10:00:00 GMT</pubDate>
<description>&lt;p&gt;&lt;img src="{base}/img/a.jpg" /&gt; first&lt;/p&gt;</description>
<enclosure url="{base}/media/one.mp3" length="5" type="audio/mpeg"/></item>
<item><title>Two</title><link>{base}/story/2</link><pubDate>Fri, 15 Mar 2024 09:00:00 GMT</pubDate>
<description>second</description></item>
</channel></rss>
)";

// Items by number, each with its own link and date.
std::string SimpleFeed(const std::vector<int>& numbers) {
  // Numbers must have one digit, because the hour is written as "0" and the number: 3 gives
  // 03:00:00, while 10 would give 010:00:00. A higher number also means a later item.
  std::string feed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Simple</title>)";
  for (const int number : numbers) {
    const std::string n = std::to_string(number);
    feed += "<item><title>Item " + n + "</title><link>https://example.org/items/" + n +
            "</link><pubDate>Fri, 15 Mar 2024 0" + n + ":00:00 GMT</pubDate></item>\n";
  }
  return feed + "</channel></rss>\n";
}

using test::At;

// The links of the items that are read, in item order.
std::vector<std::u16string> ReadLinks(const Channel& channel) {
  std::vector<std::u16string> links;
  for (const auto& item : channel.Items()) {
    if (item->read) links.push_back(item->link.value_or(u""));
  }
  return links;
}

void MarkRead(Channel& channel, std::size_t index) {
  channel.Items().at(index)->read = true;
  channel.itemsChanged = true;
  channel.SetNewItemCount(channel.RecountItems() - channel.CountReadItems());
}

// The expected text ends in the time of the failure, which can be known beforehand only because
// the clock stands still.
std::u16string ErrorTextAtNow(std::u16string text) {
  return text + u"@" + At(kNow).FormatDisplayWide();
}

// An endless answer that sends a little at a time, so that only a stop ends it.
void ServeEndless(test::LocalHttpServer& server, const std::string& path) {
  server.Routes().Get(path, [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/xml",
                                          [](std::size_t offset, httplib::DataSink& sink) {
                                            // Returning false breaks the answer off after about 4
                                            // MB. Without this, a stop that has no effect would
                                            // keep the test running for good.
                                            if (offset > 4'000'000) return false;
                                            std::this_thread::sleep_for(2ms);
                                            // Blanks alone never make a feed, so such an answer
                                            // can't end in a successful refresh.
                                            const std::string block(4096, ' ');
                                            return sink.write(block.data(), block.size());
                                          });
  });
}

class RefreshEngineTest : public test::RefreshFixture {
protected:
  // A channel whose stored feed holds two items, the first of them read, as a restart finds it.
  ChannelPtr AddChannelWithStoredFeed(Category& category, int id, const std::string& path) {
    // The order matters: the feed must be on disk before it can be read, and the item must be
    // marked before the state is written back. Afterwards memory and file agree that item 1 is
    // read. The address gets no answer here; the test has to serve it.
    ChannelPtr channel = AddChannel(category, id, path);
    test::WriteFileBytes(StoredFeed(id), SimpleFeed({1, 2}));
    EXPECT_TRUE(ReadStoredFeed(*channel, StoredFeed(id)));
    MarkRead(*channel, 0);
    EXPECT_TRUE(WriteItemState(*channel, StoredFeed(id)));
    return channel;
  }

  // A member, so the time stays fixed from before the test's body until after it.
  ScopedFixedClock clock{kNow};
};

TEST_F(RefreshEngineTest, AWholeRefreshFetchesTheFeedTheLogoAndEveryOfflineStepInOrder) {
  ChannelPtr channel = AddChannel(AddCategory(u"News"), 7, "/feed");
  channel->dwnldStories = true;
  channel->dwnldPodcasts = true;
  Serve("/feed", kWholeFeed);
  Serve("/logo.png", "PNG");
  Serve("/img/a.jpg", "JPG");
  Serve("/story/1", "<html>1</html>");
  Serve("/story/2", "<html>2</html>");
  Serve("/media/one.mp3", "MP3!!");
  server.Start();
  RefreshEngine engine(Services());

  EXPECT_TRUE(engine.RefreshChannel(channel, false));

  EXPECT_EQ(observer.Lines(7),
            (Lines{"status 1", "begin 40269 6", "step 40270", "step 40271", "step 40272",
                   "step 40273", "step 40276", "updated", "end", "done refreshed"}));
  EXPECT_EQ(channel->status, ChannelStatus::Idle);
  EXPECT_FALSE(channel->hasErrors);
  EXPECT_EQ(channel->ItemCount(), 2);
  EXPECT_EQ(channel->NewItemCount(), 2);
  EXPECT_EQ(channel->updateTime, At(kNow));
  EXPECT_EQ(channel->storedFeedName, u"Channel7.xml");

  const std::u16string base = ToWide(server.Url(""));
  EXPECT_EQ(test::ReadFileBytes(Data(u"Image7.png")), "PNG");
  EXPECT_EQ(test::ReadFileBytes(Data(EmbeddedImageFileName(7, base + u"/img/a.jpg"))), "JPG");
  EXPECT_EQ(test::ReadFileBytes(Data(*StoryNameOf(*channel, *channel->Items()[0]))),
            "<html>1</html>");
  EXPECT_EQ(test::ReadFileBytes(Data(*StoryNameOf(*channel, *channel->Items()[1]))),
            "<html>2</html>");
  EXPECT_EQ(test::ReadFileBytes(Data(PodcastFileName(7, base + u"/media/one.mp3", 1))), "MP3!!");
  ASSERT_EQ(channel->Items().size(), 2u);
  EXPECT_NE(channel->Items()[0]->description->find(u"file://"), std::u16string::npos);

  // The stored feed is the fresh copy, and it already knows which pictures its items have.
  Channel reread;
  reread.ID = 7;
  ASSERT_TRUE(ReadStoredFeed(reread, StoredFeed(7)));
  ASSERT_EQ(reread.Items().size(), 2u);
  EXPECT_EQ(reread.Items()[0]->embeddedImages, channel->Items()[0]->embeddedImages);
  EXPECT_EQ(StrayFiles(), Lines{});
}

TEST_F(RefreshEngineTest, TheStepsFollowTheChannelsOfflineSettings) {
  struct Case {
    const char* name;
    bool showEmbedImages, dwnldEmbedImages, dwnldStories, dwnldPodcasts;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"pictures hidden",
       false,
       true,
       false,
       false,
       {"status 1", "begin 40269 3", "step 40270", "step 40271", "updated", "end",
        "done refreshed"}},
      {"pictures shown, not fetched; stories",
       true,
       false,
       true,
       false,
       {"status 1", "begin 40269 4", "step 40270", "step 40271", "step 40273", "updated", "end",
        "done refreshed"}},
      {"pictures hidden; podcasts",
       false,
       false,
       false,
       true,
       {"status 1", "begin 40269 4", "step 40270", "step 40271", "step 40276", "updated", "end",
        "done refreshed"}},
  };
  Category& news = AddCategory(u"News");
  std::vector<ChannelPtr> channels;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ChannelPtr channel = AddChannel(news, static_cast<int>(10 + i), "/feed");
    channel->showEmbedImages = cases[i].showEmbedImages;
    channel->dwnldEmbedImages = cases[i].dwnldEmbedImages;
    channel->dwnldStories = cases[i].dwnldStories;
    channel->dwnldPodcasts = cases[i].dwnldPodcasts;
    channels.push_back(channel);
  }
  Serve("/feed", kWholeFeed);
  Serve("/media/one.mp3", "MP3!!");
  server.Start();
  RefreshEngine engine(Services());

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_TRUE(engine.RefreshChannel(channels[i], false));
    EXPECT_EQ(observer.Lines(channels[i]->ID), cases[i].expected);
    const FeedItem& first = *channels[i]->Items()[0];
    EXPECT_EQ(first.description->find(u"<img") == std::u16string::npos, !cases[i].showEmbedImages);
    EXPECT_EQ(PodcastExists(*channels[i], first, layout), cases[i].dwnldPodcasts);
  }
}

TEST_F(RefreshEngineTest, ProgressStepsCountTheOfflineStepsThatShowProgress) {
  struct Case {
    bool showEmbedImages, dwnldEmbedImages, dwnldStories, dwnldPodcasts;
    std::int64_t steps;
  };
  // Three steps are fixed. Pictures add one when they are both shown and fetched, stories one and
  // podcasts one, so the last row is 3 + 1 + 1 + 1 = 6.
  for (const Case& c : std::vector<Case>{{false, false, false, false, 3},
                                         {false, true, false, false, 3},
                                         {true, false, false, false, 3},
                                         {true, true, false, false, 4},
                                         {false, false, true, true, 5},
                                         {true, true, true, true, 6}}) {
    Channel channel;
    channel.showEmbedImages = c.showEmbedImages;
    channel.dwnldEmbedImages = c.dwnldEmbedImages;
    channel.dwnldStories = c.dwnldStories;
    channel.dwnldPodcasts = c.dwnldPodcasts;
    EXPECT_EQ(ProgressSteps(channel), c.steps);
  }
}

TEST_F(RefreshEngineTest, AFailedDownloadOrParseKeepsTheStoredFeedItemsAndReadState) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    Lines expected;
    std::u16string errorText;
  };
  const std::vector<Case> cases = {
      {"download refused",
       404,
       "gone",
       {"status 1", "begin 40269 4", "status 2", "end", "done failed"},
       ErrorTextAtNow(ResourceString(StringId::DownloadFailed) + u"404 (not found)")},
      {"a web page, not a feed",
       200,
       "<html><body>no feed here</body></html>",
       {"status 1", "begin 40269 4", "step 40270", "status 2", "end", "done failed"},
       ErrorTextAtNow(ResourceString(StringId::ParseFailed))},
      {"not XML at all",
       200,
       "Service Unavailable <",
       {"status 1", "begin 40269 4", "step 40270", "status 2", "end", "done failed"},
       ErrorTextAtNow(ResourceString(StringId::ParseFailed))},
  };
  Category& news = AddCategory(u"News");
  std::vector<ChannelPtr> channels;
  std::vector<std::string> storedBefore;
  TimeStamp earlier;
  ASSERT_TRUE(earlier.Parse("Thu, 14 Mar 2024 08:00:00 GMT"));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const int id = static_cast<int>(20 + i);
    const std::string path = "/feed" + std::to_string(id);
    ChannelPtr channel = AddChannelWithStoredFeed(news, id, path);
    channel->updateTime = earlier;
    Serve(path, cases[i].body, cases[i].status);
    storedBefore.push_back(test::ReadFileBytes(StoredFeed(id)));
    channels.push_back(channel);
  }
  server.Start();
  RefreshEngine engine(Services());

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Channel& channel = *channels[i];
    ASSERT_TRUE(engine.RefreshChannel(channels[i], false));
    EXPECT_EQ(observer.Lines(channel.ID), cases[i].expected);
    EXPECT_EQ(channel.status, ChannelStatus::Failed);
    EXPECT_TRUE(channel.hasErrors);
    EXPECT_EQ(channel.errorText, cases[i].errorText);
    EXPECT_EQ(channel.updateTime, earlier);
    // The first failure in a row: due again after the first back-off.
    EXPECT_EQ(channel.failuresInRow, 1);
    EXPECT_EQ(channel.retryTime, At(kNow + 5min));
    EXPECT_EQ(channel.ItemCount(), 2);
    EXPECT_EQ(ReadLinks(channel), std::vector<std::u16string>{u"https://example.org/items/1"});
    EXPECT_EQ(test::ReadFileBytes(StoredFeed(channel.ID)), storedBefore[i]);
  }
  EXPECT_TRUE(observer.StripsHidden());
  EXPECT_EQ(StrayFiles(), Lines{});
}

// Refresh All saves the store on the caller's thread while a single channel's refresh may be
// failing on its own worker; under ThreadSanitizer an unguarded read of the error text shows here.
TEST_F(RefreshEngineTest, TheStoreCanBeSavedWhileAChannelFailsOnItsWorker) {
  Category& news = AddCategory(u"News");
  ChannelPtr channel = AddChannelWithStoredFeed(news, 30, "/feed30");
  Serve("/feed30", "gone", 404);
  server.Start();
  RefreshEngine engine(Services());

  ASSERT_TRUE(engine.RefreshChannel(channel, true));
  while (!observer.WaitForDone(1, std::chrono::milliseconds(0))) {
    EXPECT_TRUE(SaveAll(store, layout, passwords));
  }
  WaitAndDeliver(engine);
  EXPECT_TRUE(SaveAll(store, layout, passwords));
  EXPECT_NE(test::ReadFileBytes(DataFolder() / "TWChannels.opml").find("tw_hasErrors=\"yes\""),
            std::string::npos);
}

// The worker reads the feed into a channel of its own: the store's channel can be read and marked
// meanwhile, without any guard, and a mark made while the refresh ran survives its result. Under
// ThreadSanitizer a worker that touched the channel shows here.
TEST_F(RefreshEngineTest, TheChannelCanBeReadAndMarkedWhileItsRefreshRunsOnAWorker) {
  ChannelPtr channel = AddChannelWithStoredFeed(AddCategory(u"News"), 7, "/feed");
  Serve("/feed", SimpleFeed({1, 2, 3}));
  server.Start();
  RefreshEngine engine(Services());

  ASSERT_TRUE(engine.RefreshChannel(channel, true));
  // The refresh took its snapshot before this mark.
  std::size_t looks = 0;
  do {
    MarkRead(*channel, 1);
    for (const auto& item : channel->Items()) looks += item->title ? item->title->size() : 0;
  } while (!observer.WaitForDone(1, std::chrono::milliseconds(0)));
  WaitAndDeliver(engine);

  EXPECT_GT(looks, 0u);
  EXPECT_EQ(channel->ItemCount(), 3);
  EXPECT_EQ(ReadLinks(*channel), (std::vector<std::u16string>{u"https://example.org/items/1",
                                                              u"https://example.org/items/2"}));
  EXPECT_TRUE(channel->itemsChanged);
}

TEST_F(RefreshEngineTest, AChannelWithoutAddressIsLeftUntouchedAndItsCompletionStillRuns) {
  ChannelPtr channel = AddChannel(AddCategory(u"News"), 7, "/feed");
  channel->xmlUrl = u"";
  server.Start();
  RefreshEngine engine(Services());
  int completions = 0;

  EXPECT_TRUE(engine.RefreshChannel(channel, true, [&](const ChannelPtr&) { ++completions; }));
  WaitAndDeliver(engine);

  EXPECT_EQ(observer.Lines(7), (Lines{"end", "done failed"}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(channel->status, ChannelStatus::Idle);
  EXPECT_FALSE(channel->hasErrors);
  EXPECT_FALSE(channel->storedFeedName);
}

TEST_F(RefreshEngineTest, AStoppedRefreshLeavesTheChannelAsItWasAndShowsNoError) {
  Category& news = AddCategory(u"News");
  ChannelPtr channel = AddChannelWithStoredFeed(news, 7, "/endless");
  ServeEndless(server, "/endless");
  server.Start();
  observer.onBegin = [this](int) { stops.refresh = true; };
  RefreshEngine engine(Services());
  const std::string storedBefore = test::ReadFileBytes(StoredFeed(7));
  std::optional<std::u16string> shownError = u"not shown";

  EXPECT_TRUE(engine.RefreshChannel(
      channel, true, [&](const ChannelPtr& refreshed) { shownError = refreshed->errorText; }));
  WaitAndDeliver(engine);

  EXPECT_EQ(observer.Lines(7),
            (Lines{"status 1", "begin 40269 4", "status back", "end", "done stopped"}));
  EXPECT_EQ(shownError, std::nullopt);
  EXPECT_EQ(channel->status, ChannelStatus::Idle);
  EXPECT_FALSE(channel->hasErrors);
  EXPECT_EQ(ReadLinks(*channel), std::vector<std::u16string>{u"https://example.org/items/1"});
  EXPECT_EQ(test::ReadFileBytes(StoredFeed(7)), storedBefore);
  EXPECT_EQ(StrayFiles(), Lines{});
}

TEST_F(RefreshEngineTest, AForcedRefreshTakesTheListedChannelsFirstThenTheRestOnce) {
  Category& first = AddCategory(u"First");
  Category& second = AddCategory(u"Second");
  Category& third = AddCategory(u"Third");
  const ChannelPtr c1 = AddChannel(first, 1, "/1");
  AddChannel(first, 2, "/2");
  const ChannelPtr c3 = AddChannel(second, 3, "/3");
  const ChannelPtr c4 = AddChannel(second, 4, "/4");
  AddChannel(third, 5, "/5");
  third.AppendChannel(c1);
  for (const char* path : {"/1", "/2", "/3", "/4", "/5"}) Serve(path, SimpleFeed({1}));
  server.Start();
  // The category screen shows the second category only.
  store.view.categoryFilter = 1;
  RefreshEngine engine(Services());

  const std::optional<RefreshTally> tally = engine.RefreshAllNow(true, {c3, c4});

  ASSERT_TRUE(tally);
  EXPECT_EQ(tally->refreshed, 5);
  EXPECT_EQ(observer.BeginOrder(), (std::vector<int>{3, 4, 1, 2, 5}));
  for (const char* path : {"/1", "/2", "/3", "/4", "/5"}) EXPECT_EQ(log.Count(path), 1) << path;
  EXPECT_FALSE(engine.Running());
  EXPECT_FALSE(engine.StopAsked());
  EXPECT_TRUE(fs::exists(DataFolder() / "TWChannels.opml"));
  EXPECT_TRUE(observer.StripsHidden());
  EXPECT_EQ(StrayFiles(), Lines{});
}

TEST_F(RefreshEngineTest, ARefreshOfDueChannelsLeavesTheOthersAndStampsTheStore) {
  // The interval of one hour applies to the channels whose own value is -1; channels 4 and 5 have
  // 10 minutes of their own.
  store.updateValue = 1;
  store.updateUnit = UpdateUnit::Hours;
  Category& news = AddCategory(u"News");
  struct Case {
    int id;
    std::int32_t updateValue;
    UpdateUnit unit;
    const char* updated;
    bool due;
  };
  // An interval that has just passed is not enough. At 12:00:00 a channel updated at 11:00:00 is
  // left alone and one from 10:59:59 is due; 11:50:00 and 11:49:59 show the same for ten minutes.
  const std::vector<Case> cases = {
      {1, -1, UpdateUnit::Hours, "Fri, 15 Mar 2024 11:00:00 GMT", false},
      {2, -1, UpdateUnit::Hours, "Fri, 15 Mar 2024 10:59:59 GMT", true},
      {3, -1, UpdateUnit::Hours, nullptr, true},
      {4, 10, UpdateUnit::Minutes, "Fri, 15 Mar 2024 11:49:59 GMT", true},
      {5, 10, UpdateUnit::Minutes, "Fri, 15 Mar 2024 11:50:00 GMT", false},
  };
  for (const Case& c : cases) {
    const std::string path = "/" + std::to_string(c.id);
    ChannelPtr channel = AddChannel(news, c.id, path);
    channel->updateValue = c.updateValue;
    channel->updateUnit = c.unit;
    // Without a time the channel keeps its invalid stamp, as if it had never been refreshed, and
    // that counts as due.
    if (c.updated) {
      ASSERT_TRUE(channel->updateTime.Parse(c.updated));
    }
    Serve(path, SimpleFeed({1}));
  }
  server.Start();
  RefreshEngine engine(Services());

  const std::optional<RefreshTally> tally = engine.RefreshAllNow(false, {});

  ASSERT_TRUE(tally);
  EXPECT_EQ(tally->refreshed, 3);
  for (const Case& c : cases) {
    EXPECT_EQ(log.Count("/" + std::to_string(c.id)), c.due ? 1 : 0) << c.id;
  }
  EXPECT_EQ(store.updateDate, At(kNow));
}

TEST_F(RefreshEngineTest, TheTimerStartsARefreshOnlyWhenAutoUpdateIsOnNoneRunsAndOneIsDue) {
  ChannelPtr channel = AddChannel(AddCategory(u"News"), 1, "/1");
  struct Case {
    bool autoUpdate, running, due, starts;
  };
  for (const Case& c : std::vector<Case>{{true, false, true, true},
                                         {false, false, true, false},
                                         {true, true, true, false},
                                         {true, false, false, false}}) {
    store.autoUpdate = c.autoUpdate;
    channel->updateTime = c.due ? TimeStamp() : At(kNow);
    EXPECT_EQ(TimerTickStartsRefresh(store, c.running), c.starts)
        << c.autoUpdate << " " << c.running << " " << c.due;
  }
}

TEST_F(RefreshEngineTest, AStopInTheMiddleEndsTheRunWithoutFailingAnyChannel) {
  Category& news = AddCategory(u"News");
  const ChannelPtr a = AddChannel(news, 1, "/1");
  const ChannelPtr b = AddChannelWithStoredFeed(news, 2, "/endless");
  b->status = ChannelStatus::Failed;
  b->hasErrors = true;
  b->errorText = u"an older failure";
  const ChannelPtr c = AddChannel(news, 3, "/3");
  const ChannelPtr d = AddChannel(news, 4, "/4");
  Serve("/1", SimpleFeed({1}));
  ServeEndless(server, "/endless");
  Serve("/3", SimpleFeed({1}));
  Serve("/4", SimpleFeed({1}));
  server.Start();
  observer.onBegin = [this](int channelId) {
    if (channelId == 2) stops.refresh = true;
  };
  const std::string storedBefore = test::ReadFileBytes(StoredFeed(2));
  RefreshEngine engine(Services());

  ASSERT_TRUE(engine.RefreshAll(true, {}));
  WaitAndDeliver(engine);

  EXPECT_EQ(observer.Lines(1).back(), "done refreshed");
  EXPECT_EQ(observer.Lines(2),
            (Lines{"status 1", "begin 40269 4", "status back", "end", "done stopped"}));
  EXPECT_EQ(b->status, ChannelStatus::Failed);
  EXPECT_EQ(b->errorText, u"an older failure");
  EXPECT_EQ(ReadLinks(*b), std::vector<std::u16string>{u"https://example.org/items/1"});
  EXPECT_EQ(test::ReadFileBytes(StoredFeed(2)), storedBefore);
  for (const ChannelPtr& later : {c, d}) {
    EXPECT_EQ(observer.Lines(later->ID), Lines{});
    EXPECT_EQ(later->status, ChannelStatus::Idle);
    EXPECT_FALSE(later->updateTime.IsValid());
    EXPECT_FALSE(fs::exists(StoredFeed(later->ID)));
  }
  EXPECT_FALSE(engine.Running());
  EXPECT_FALSE(engine.StopAsked());
  EXPECT_TRUE(observer.StripsHidden());
  EXPECT_EQ(StrayFiles(), Lines{});
}

TEST_F(RefreshEngineTest, AChannelThatIsBeingRefreshedIsNotRefreshedAgain) {
  Category& news = AddCategory(u"News");
  const ChannelPtr busy = AddChannel(news, 1, "/held");
  AddChannel(news, 2, "/2");
  server.Routes().Get("/held",
                      [this](const httplib::Request& request, httplib::Response& response) {
                        log.Add(request);
                        gate.Wait();
                        response.set_content(SimpleFeed({1}), "application/xml");
                      });
  Serve("/2", SimpleFeed({1}));
  server.Start();
  RefreshEngine engine(Services());
  std::atomic<int> firstDone = 0;
  std::atomic<int> secondDone = 0;

  ASSERT_TRUE(engine.RefreshChannel(busy, true, [&](const ChannelPtr&) { ++firstDone; }));
  ASSERT_TRUE(gate.WaitForArrivals(1));
  EXPECT_TRUE(engine.IsRefreshing(busy->ID));
  EXPECT_FALSE(engine.RefreshChannel(busy, true, [&](const ChannelPtr&) { ++secondDone; }));
  EXPECT_FALSE(engine.RefreshChannel(busy, false));
  const std::optional<RefreshTally> tally = engine.RefreshAllNow(true, {});
  ASSERT_TRUE(tally);
  EXPECT_EQ(tally->refreshed, 1);
  EXPECT_EQ(secondDone, 0);
  gate.Open();
  WaitAndDeliver(engine);

  EXPECT_EQ(log.Count("/held"), 1);
  EXPECT_EQ(firstDone, 1);
  // The refused refresh's completion came when the running one ended.
  EXPECT_EQ(secondDone, 1);
  EXPECT_FALSE(engine.IsRefreshing(busy->ID));
  EXPECT_EQ(busy->ItemCount(), 1);
}

// The store's thread writes a stored feed itself (a save, Mark All) only while no refresh holds
// the channel, and a refresh that begins during such a write waits for it before it touches the
// channel's files: otherwise one could rename an older file over the other's.
TEST_F(RefreshEngineTest, AStoredFeedWriteOnTheStoresThreadAndARefreshOfItsChannelNeverMeet) {
  Category& news = AddCategory(u"News");
  const ChannelPtr busy = AddChannelWithStoredFeed(news, 1, "/held");
  const ChannelPtr other = AddChannelWithStoredFeed(news, 2, "/2");
  server.Routes().Get("/held",
                      [this](const httplib::Request& request, httplib::Response& response) {
                        log.Add(request);
                        gate.Wait();
                        response.set_content(SimpleFeed({1, 2, 3}), "application/xml");
                      });
  Serve("/2", SimpleFeed({1, 2, 3}));
  server.Start();
  RefreshEngine engine(Services());

  ASSERT_TRUE(engine.RefreshChannel(busy, true));
  ASSERT_TRUE(gate.WaitForArrivals(1));
  bool ran = false;
  EXPECT_EQ(engine.WhileNotRefreshing(busy->ID, [&] { return ran = true; }), std::nullopt);
  EXPECT_FALSE(ran);
  EXPECT_EQ(engine.WhileNotRefreshing(other->ID, [] { return false; }), std::optional(false));
  gate.Open();
  WaitAndDeliver(engine);

  const std::string before = test::ReadFileBytes(StoredFeed(2));
  MarkRead(*other, 1);
  const std::optional<bool> written = engine.WhileNotRefreshing(other->ID, [&] {
    EXPECT_TRUE(engine.RefreshChannel(other, true));
    // Long enough for the refresh to have fetched and replaced the feed, were it not held.
    for (int look = 0; look < 20; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_EQ(log.Count("/2"), 0);
      EXPECT_EQ(test::ReadFileBytes(StoredFeed(2)), before);
    }
    return WriteItemState(*other, StoredFeed(2));
  });
  EXPECT_EQ(written, std::optional(true));
  WaitAndDeliver(engine);
  EXPECT_EQ(log.Count("/2"), 1);
  EXPECT_EQ(other->ItemCount(), 3);
  EXPECT_EQ(ReadLinks(*other), (std::vector<std::u16string>{u"https://example.org/items/1",
                                                            u"https://example.org/items/2"}));
}

// Refresh Channel runs the engine until its completion; Download Channel forgets an earlier stop;
// opening a channel does neither, so a stop asked for earlier still holds for it.
TEST_F(RefreshEngineTest, ASingleRefreshMeetsTheRunStateAsItsKindSays) {
  struct Case {
    const char* name;
    SingleRefresh kind;
    bool running;
    const char* done;
  };
  const std::vector<Case> cases = {
      {"aside", SingleRefresh::Aside, false, "done stopped"},
      {"anew", SingleRefresh::Anew, false, "done refreshed"},
      {"running", SingleRefresh::Running, true, "done refreshed"},
  };
  Category& news = AddCategory(u"News");
  Serve("/feed", SimpleFeed({1}));
  server.Start();
  RefreshEngine engine(Services());
  std::atomic<bool> runningMeanwhile = false;
  observer.onBegin = [&](int) { runningMeanwhile = engine.Running(); };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const ChannelPtr channel = AddChannel(news, static_cast<int>(40 + i), "/feed");
    std::atomic<bool> runningAtCompletion = false;
    stops.refresh = true;

    ASSERT_TRUE(engine.RefreshChannel(
        channel, true, [&](const ChannelPtr&) { runningAtCompletion = engine.Running(); },
        cases[i].kind));
    WaitAndDeliver(engine);

    EXPECT_EQ(observer.Lines(channel->ID).back(), cases[i].done);
    EXPECT_EQ(runningMeanwhile, cases[i].running);
    EXPECT_EQ(runningAtCompletion, cases[i].running);
    EXPECT_FALSE(engine.Running());
    EXPECT_EQ(engine.StopAsked(), cases[i].kind == SingleRefresh::Aside);
  }
}

TEST_F(RefreshEngineTest, AStopAskedDuringRefreshChannelIsForgottenOnceItsCompletionHasRun) {
  const ChannelPtr channel = AddChannelWithStoredFeed(AddCategory(u"News"), 7, "/endless");
  ServeEndless(server, "/endless");
  server.Start();
  RefreshEngine engine(Services());
  std::atomic<bool> stopAtCompletion = false;
  observer.onBegin = [&engine](int) { engine.Stop(); };

  ASSERT_TRUE(engine.RefreshChannel(
      channel, true, [&](const ChannelPtr&) { stopAtCompletion = engine.StopAsked(); },
      SingleRefresh::Running));
  WaitAndDeliver(engine);

  EXPECT_EQ(observer.Lines(7).back(), "done stopped");
  EXPECT_TRUE(stopAtCompletion);
  EXPECT_FALSE(engine.StopAsked());
  EXPECT_FALSE(engine.Running());
}

// The worker holds nothing of the channel: the refresh ends as it would have, its result finds no
// channel to go to, and what waited for the refresh (the deletion of its files) runs after it.
TEST_F(RefreshEngineTest, AChannelDeletedDuringItsRefreshGetsNothingAndWaitsForItsEnd) {
  Category& news = AddCategory(u"News");
  ChannelPtr channel = AddChannel(news, 1, "/held");
  server.Routes().Get("/held", [this](const httplib::Request&, httplib::Response& response) {
    gate.Wait();
    response.set_content(SimpleFeed({1, 2}), "application/xml");
  });
  server.Start();
  RefreshEngine engine(Services());
  const std::weak_ptr<Channel> watched = channel;
  std::optional<bool> storedFeedAtEnd;
  std::optional<bool> channelAtEnd;

  ASSERT_TRUE(engine.RefreshChannel(channel, true));
  ASSERT_TRUE(gate.WaitForArrivals(1));
  store.RemoveChannel(channel.get());
  EXPECT_TRUE(engine.ChannelLeft(1, [&](const ChannelPtr& left) {
    channelAtEnd = left != nullptr;
    storedFeedAtEnd = fs::exists(StoredFeed(1));
  }));
  channel.reset();
  EXPECT_TRUE(watched.expired());
  gate.Open();
  WaitAndDeliver(engine);

  EXPECT_EQ(observer.Lines(1).back(), "done refreshed");
  EXPECT_EQ(channelAtEnd, false);
  EXPECT_EQ(storedFeedAtEnd, true);
  EXPECT_TRUE(news.Channels().empty());
  EXPECT_FALSE(engine.ChannelLeft(1, {}));
}

// A refresh of all channels takes its channels as they were when it began; one deleted before
// its turn is passed over, so that no file of it comes back.
TEST_F(RefreshEngineTest, ARefreshOfAllChannelsPassesOverAChannelDeletedBeforeItsTurn) {
  Category& news = AddCategory(u"News");
  AddChannel(news, 1, "/held");
  const ChannelPtr later = AddChannel(news, 2, "/2");
  server.Routes().Get("/held", [this](const httplib::Request&, httplib::Response& response) {
    gate.Wait();
    response.set_content(SimpleFeed({1}), "application/xml");
  });
  Serve("/2", SimpleFeed({1}));
  server.Start();
  RefreshEngine engine(Services());

  ASSERT_TRUE(engine.RefreshAll(true, {}));
  ASSERT_TRUE(gate.WaitForArrivals(1));
  store.RemoveChannel(later.get());
  EXPECT_FALSE(engine.ChannelLeft(2, {}));
  gate.Open();
  WaitAndDeliver(engine);

  EXPECT_EQ(observer.Lines(1).back(), "done refreshed");
  // What may have been fetched ahead for it is thrown away.
  EXPECT_EQ(observer.Lines(2), Lines{});
  EXPECT_FALSE(fs::exists(StoredFeed(2)));
  EXPECT_EQ(StrayFiles(), Lines{});
}

TEST_F(RefreshEngineTest, ReadStateSurvivesRefreshesAndRestarts) {
  Serve("/feed", SimpleFeed({1, 2, 3}));
  server.Start();
  const ChannelPtr first = AddChannel(AddCategory(u"News"), 7, "/feed");
  {
    RefreshEngine engine(Services());
    ASSERT_TRUE(engine.RefreshChannel(first, false));
  }
  // Index 1 is item 2, the one that both versions of the feed contain.
  MarkRead(*first, 1);
  ASSERT_TRUE(SaveAll(store, layout, passwords));
  // Item 1 drops out and item 4 comes in, which moves item 2 from the second place to the first. A
  // read mark carried over by position would land on item 3.
  ChangeBody("/feed", SimpleFeed({2, 3, 4}));

  // A restart: the channel's items are not in memory when the automatic refresh comes.
  ChannelStore restarted;
  ASSERT_TRUE(OpenChannelsFile(restarted, layout, passwords).read);
  const ChannelPtr second = restarted.categories.at(0)->ChannelAt(0);
  ASSERT_TRUE(second);
  // With no items in memory, the refresh can learn the read state only from the stored feed.
  EXPECT_TRUE(second->Items().empty());
  {
    RefreshEngine engine(Services(restarted));
    ASSERT_TRUE(engine.RefreshAllNow(true, {}));
  }
  EXPECT_EQ(ReadLinks(*second), std::vector<std::u16string>{u"https://example.org/items/2"});
  // Three items with one of them read leave two new ones.
  EXPECT_EQ(second->NewItemCount(), 2);
  // Written into the fresh stored feed at once, before any save.
  EXPECT_NE(test::ReadFileBytes(StoredFeed(7)).find("tw_wasRead=\"yes\""), std::string::npos);
  ASSERT_TRUE(SaveAll(restarted, layout, passwords));

  // A third store, loaded from disk alone, shows that the mark also outlives the save after the
  // refresh.
  ChannelStore again;
  ASSERT_TRUE(OpenChannelsFile(again, layout, passwords).read);
  const ChannelPtr third = again.categories.at(0)->ChannelAt(0);
  ASSERT_TRUE(ReadStoredFeed(*third, StoredFeed(7)));
  EXPECT_EQ(ReadLinks(*third), std::vector<std::u16string>{u"https://example.org/items/2"});
}

// A feed names its logo's address: the channel's password goes there only on the feed's own server.
TEST_F(RefreshEngineTest, TheChannelsPasswordGoesToItsLogoOnlyOnTheServerOfItsFeed) {
  const auto feedWithLogo = [this](const std::string& logoUrl) {
    return "<rss version=\"2.0\"><channel><title>Logo</title><image><url>" + logoUrl +
           "</url></image><item><title>One</title><link>https://example.org/1</link></item>"
           "</channel></rss>";
  };
  Serve("/own/logo.png", "PNG");
  Serve("/other/logo.png", "PNG");
  Serve("/own", "");
  Serve("/other", "");
  server.Start();
  ChangeBody("/own", feedWithLogo(server.Url("/own/logo.png")));
  ChangeBody("/other", feedWithLogo(server.Url("/other/logo.png", "localhost")));
  Category& members = AddCategory(u"Members");
  for (const auto& [id, path] : {std::pair{1, "/own"}, std::pair{2, "/other"}}) {
    const ChannelPtr channel = AddChannel(members, id, path);
    channel->userName = u"reader";
    channel->password = u"secret";
  }
  ASSERT_TRUE(RefreshEngine(Services()).RefreshAllNow(true, {}));

  EXPECT_EQ(log.Header("/own", "Authorization"), "Basic cmVhZGVyOnNlY3JldA==");
  EXPECT_EQ(log.Header("/own/logo.png", "Authorization"), "Basic cmVhZGVyOnNlY3JldA==");
  EXPECT_EQ(log.Count("/other/logo.png"), 1);
  EXPECT_EQ(log.Header("/other/logo.png", "Authorization"), std::nullopt);
}

std::vector<bool> ReadFlags(const Channel& channel) {
  std::vector<bool> flags;
  for (const auto& item : channel.Items()) flags.push_back(item->read);
  return flags;
}

// The first channel of the store as a restart finds it, read in from its stored feed when asked.
ChannelPtr ReopenedChannel(ChannelStore& restarted, StorageLayout& layout,
                           PasswordProtector& passwords, bool readStoredFeed) {
  EXPECT_TRUE(OpenChannelsFile(restarted, layout, passwords).read);
  const ChannelPtr channel = restarted.categories.at(0)->ChannelAt(0);
  if (channel && readStoredFeed) {
    const auto path = layout.DataPath(StoredFeedFileName(channel->ID));
    EXPECT_TRUE(path && ReadStoredFeed(*channel, *path));
  }
  return channel;
}

// Episodes a user heard stay heard, whether the feed gives them no link or one link for all.
TEST_F(RefreshEngineTest, ReadMarksOfItemsWithoutALinkOrSharingOneSurviveRefreshesAndRestarts) {
  Serve("/talk", test::ReadFileBytes(test::DataFile("update/podcast_links_missing_or_shared.xml")));
  server.Start();
  const ChannelPtr channel = AddChannel(AddCategory(u"Talk"), 7, "/talk");
  ASSERT_TRUE(RefreshEngine(Services()).RefreshChannel(channel, false));
  ASSERT_EQ(channel->Items().size(), 4u);
  // One of the two episodes without a link, and the second of the two that share one.
  MarkRead(*channel, 0);
  MarkRead(*channel, 3);
  const std::vector<bool> heard = {true, false, false, true};
  ASSERT_TRUE(SaveAll(store, layout, passwords));

  ChannelStore restarted;
  const ChannelPtr reopened = ReopenedChannel(restarted, layout, passwords, true);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(ReadFlags(*reopened), heard) << "after a restart";
  ASSERT_TRUE(RefreshEngine(Services(restarted)).RefreshChannel(reopened, false));
  EXPECT_EQ(ReadFlags(*reopened), heard) << "after a refresh with the items in memory";
  ASSERT_TRUE(SaveAll(restarted, layout, passwords));

  ChannelStore again;
  const ChannelPtr notLoaded = ReopenedChannel(again, layout, passwords, false);
  ASSERT_TRUE(notLoaded);
  ASSERT_TRUE(RefreshEngine(Services(again)).RefreshAllNow(true, {}));
  EXPECT_EQ(ReadFlags(*notLoaded), heard) << "after a refresh that read them from the stored feed";
  ASSERT_TRUE(SaveAll(again, layout, passwords));

  ChannelStore last;
  const ChannelPtr final = ReopenedChannel(last, layout, passwords, true);
  ASSERT_TRUE(final);
  EXPECT_EQ(ReadFlags(*final), heard) << "after the last restart";
}

// Only what the user read counts: a feed cannot mark its own items read or name their pictures.
TEST_F(RefreshEngineTest, AFeedThatMarksItsOwnItemsReadArrivesUnread) {
  Serve("/pushy", test::ReadFileBytes(test::DataFile("update/publisher_marks_items_read.xml")));
  server.Start();
  const ChannelPtr channel = AddChannel(AddCategory(u"News"), 7, "/pushy");
  ASSERT_TRUE(RefreshEngine(Services()).RefreshChannel(channel, false));
  EXPECT_EQ(ReadFlags(*channel), (std::vector<bool>{false, false}));
  EXPECT_EQ(channel->NewItemCount(), 2);
  EXPECT_TRUE(channel->Items().at(0)->embeddedImages.empty());

  MarkRead(*channel, 1);
  ASSERT_TRUE(RefreshEngine(Services()).RefreshChannel(channel, false));
  EXPECT_EQ(ReadFlags(*channel), (std::vector<bool>{false, true})) << "the user's mark stays";
  ASSERT_TRUE(SaveAll(store, layout, passwords));

  // The stored feed no longer says what the publisher claimed.
  ChannelStore restarted;
  const ChannelPtr reopened = ReopenedChannel(restarted, layout, passwords, true);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(ReadFlags(*reopened), (std::vector<bool>{false, true}));
  EXPECT_EQ(reopened->Items().at(0)->JoinEmbeddedImages(520), u"");
}

TEST_F(RefreshEngineTest, ARefreshOfAllChannelsRunsOnceAtATimeOnItsWorker) {
  Category& news = AddCategory(u"News");
  AddChannel(news, 1, "/held");
  server.Routes().Get("/held", [this](const httplib::Request&, httplib::Response& response) {
    gate.Wait();
    response.set_content(SimpleFeed({1}), "application/xml");
  });
  server.Start();
  RefreshEngine engine(Services());

  ASSERT_TRUE(engine.RefreshAll(true, {}));
  EXPECT_TRUE(engine.Running());
  ASSERT_TRUE(gate.WaitForArrivals(1));
  EXPECT_FALSE(engine.RefreshAll(true, {}));
  EXPECT_FALSE(engine.RefreshAllNow(true, {}));
  gate.Open();
  WaitAndDeliver(engine);

  EXPECT_FALSE(engine.Running());
  EXPECT_EQ(observer.Lines(1).back(), "done refreshed");
  EXPECT_TRUE(engine.RefreshAll(true, {}));
  WaitAndDeliver(engine);
  EXPECT_EQ(observer.Lines(1).back(), "done refreshed");
}

// A connection that is down until asked for, and counts what it is asked; shared by threads.
class CountingConnection final : public DataConnection {
public:
  bool IsConnected() override { return connected; }
  bool Establish(std::u16string_view address) override {
    // Guards the list alone; the flag and the counter are atomic and are read without the lock.
    const std::lock_guard lock(mutex);
    addresses.emplace_back(address);
    connected = true;
    return true;
  }
  bool Release() override {
    ++releases;
    connected = false;
    return true;
  }

  std::atomic<bool> connected = false;
  std::atomic<int> releases = 0;
  std::mutex mutex;
  std::vector<std::u16string> addresses;
};

TEST_F(RefreshEngineTest, ARefreshBringsTheConnectionUpAndReleasesItOnlyWhenItDidSo) {
  Category& news = AddCategory(u"News");
  const ChannelPtr channel = AddChannel(news, 1, "/1");
  AddChannel(news, 2, "/2");
  Serve("/1", SimpleFeed({1}));
  Serve("/2", SimpleFeed({1}));
  server.Start();
  CountingConnection down;
  RefreshEngine engine({store, layout, passwords, down, observer, stops, QuickSettings(), {}});

  ASSERT_TRUE(engine.RefreshChannel(channel, false));
  EXPECT_EQ(down.addresses, std::vector<std::u16string>{*channel->xmlUrl});
  EXPECT_EQ(down.releases, 1);

  ASSERT_TRUE(engine.RefreshAllNow(true, {}));
  ASSERT_EQ(down.addresses.size(), 2u);
  EXPECT_EQ(down.releases, 2);

  down.connected = true;
  ASSERT_TRUE(engine.RefreshAllNow(true, {}));
  EXPECT_EQ(down.addresses.size(), 2u);
  EXPECT_EQ(down.releases, 2);
}

}  // namespace
}  // namespace tw
