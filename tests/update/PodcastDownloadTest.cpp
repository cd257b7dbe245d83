// The podcast download that the user starts by hand, against a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChannelFiles.h"
#include "PodcastDownload.h"
#include "RefreshFixture.h"
#include "StorageNames.h"

namespace tw {
namespace {

using Lines = std::vector<std::string>;

// At 4096 bytes a block this makes six full blocks and a last one of 424 bytes, so a download has
// several positions to report and does not end on a block boundary.
constexpr std::size_t kEpisodeSize = 25'000;

class PodcastDownloadTest : public test::RefreshFixture {
protected:
  // The three items take the indexes 0 to 2. An index goes into the podcast's file name together
  // with the channel's ID 7, so the order of the paths here decides which file a test must look
  // for.
  PodcastDownloadTest() {
    channel = AddChannel(AddCategory(u"Podcasts"), 7, "/feed");
    for (const char* path : {"/media/zero.mp3", "/media/one.mp3", "/media/two.mp3"}) {
      auto item = std::make_unique<FeedItem>();
      item->enclosureUrl = ToWide(server.Url(path));
      item->mediaKind = 1;
      channel->AppendItem(std::move(item));
    }
  }

  const FeedItem* Item(std::size_t index) const { return channel->Items().at(index).get(); }
  ItemKey Key(int index) const { return channel->KeyOfItem(index); }
  std::filesystem::path PodcastFile(std::size_t index) const {
    const FeedItem& item = *Item(index);
    return Data(PodcastFileName(7, *item.enclosureUrl, item.mediaKind));
  }

  ChannelPtr channel;
  const std::string episode = std::string(kEpisodeSize, 'e');
};

// Positions after the first and before the last are as the blocks came; the first and the last
// lines show the whole range.
void ExpectByteProgress(const Lines& lines, const std::string& begin, std::size_t size) {
  // Five is the shortest valid run: begin, one position, end, row, done. The assertion also guards
  // the index and the iterators below, which count back from the end.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.front(), begin);
  EXPECT_EQ(lines[lines.size() - 4], "pos " + std::to_string(size));
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"end", "row", "done refreshed"}));
  std::int64_t previous = 0;
  // Stops before the three closing lines. With five lines only i = 1 is visited, and that line is
  // then both the first and the last position. Starting from 0 and asking for greater makes a zero
  // or a repeated position fail.
  for (std::size_t i = 1; i + 3 < lines.size(); ++i) {
    // Must be an assertion, because stoll throws on text that is not a number; substr(4) skips
    // "pos ".
    ASSERT_TRUE(lines[i].starts_with("pos ")) << lines[i];
    const std::int64_t position = std::stoll(lines[i].substr(4));
    EXPECT_GT(position, previous);
    previous = position;
  }
}

TEST_F(PodcastDownloadTest, TheDownloadShowsItsProgressInBytes) {
  // Audio, which the server sends as it is: a compressed answer has a length of its own.
  Serve("/media/one.mp3", episode, 200, "audio/mpeg");
  server.Start();
  PodcastDownload download(Podcasts());
  int completions = 0;

  ASSERT_TRUE(download.Start(channel, Key(1), [&](const ChannelPtr&) { ++completions; }));
  WaitAndDeliver(download);

  ExpectByteProgress(observer.Lines(7), "begin 0 25000", kEpisodeSize);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(test::ReadFileBytes(PodcastFile(1)), episode);
  EXPECT_TRUE(PodcastExists(*channel, *Item(1), layout));
  EXPECT_FALSE(download.Running());
  EXPECT_FALSE(download.StopAsked());
}

TEST_F(PodcastDownloadTest, WithoutALengthTheStripCountsTheChannelsSteps) {
  // The handler keeps its own copy: the server may still run it while the test ends.
  const auto body = std::make_shared<const std::string>(episode);
  server.Routes().Get(
      "/media/two.mp3", [body](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("audio/mpeg", [body](std::size_t offset,
                                                                   httplib::DataSink& sink) {
          if (offset >= body->size()) {
            sink.done();
          } else {
            sink.write(body->data() + offset, std::min<std::size_t>(4096, body->size() - offset));
          }
          return true;
        });
      });
  server.Start();
  PodcastDownload download(Podcasts());

  ASSERT_TRUE(download.Start(channel, Key(2)));
  WaitAndDeliver(download);

  // A new channel shows and fetches embedded images: 4 steps.
  ExpectByteProgress(observer.Lines(7), "begin 0 4", kEpisodeSize);
  EXPECT_EQ(test::ReadFileBytes(PodcastFile(2)), episode);
}

// The failure comes with what the user is to be told, its code as a channel's failure gives it.
TEST_F(PodcastDownloadTest, AFailedDownloadLeavesNoStripAndNoFileAndSaysWhy) {
  Serve("/media/one.mp3", "gone", 404);
  server.Start();
  // Nothing listens there: the connection is refused.
  auto refused = std::make_unique<FeedItem>();
  refused->enclosureUrl = u"http://127.0.0.1:9/refused.mp3";
  refused->mediaKind = 1;
  channel->AppendItem(std::move(refused));
  PodcastDownload download(Podcasts());

  for (const int index : {1, 3}) {
    ASSERT_TRUE(download.Start(channel, Key(index)));
    WaitAndDeliver(download);
    EXPECT_FALSE(std::filesystem::exists(PodcastFile(static_cast<std::size_t>(index))));
    EXPECT_FALSE(download.Running());
  }
  EXPECT_EQ(observer.Lines(7),
            (Lines{"row", "error Failed to download the podcast; Error code: 404 (not found)",
                   "done failed", "row",
                   "error Failed to download the podcast; Error code: 7 (could not connect)",
                   "done failed"}));
}

TEST_F(PodcastDownloadTest, OneDownloadRunsAtATimeAndStopDownloadCutsIt) {
  server.Routes().Get("/media/one.mp3", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "audio/mpeg", [](std::size_t offset, httplib::DataSink& sink) {
          if (offset > 4'000'000) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          const std::string block(4096, 'p');
          return sink.write(block.data(), block.size());
        });
  });
  Serve("/media/two.mp3", "two");
  server.Start();
  std::atomic<bool> shown = false;
  PodcastDownload download(Podcasts());
  observer.onBegin = [&](int) { shown = true; };

  ASSERT_TRUE(download.Start(channel, Key(1)));
  EXPECT_TRUE(download.Running());
  EXPECT_FALSE(download.Start(channel, Key(2)));
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!shown && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
  download.Stop();
  WaitAndDeliver(download);

  const Lines lines = observer.Lines(7);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"end", "row", "done stopped"}));
  EXPECT_FALSE(PodcastExists(*channel, *Item(1), layout));
  EXPECT_FALSE(std::filesystem::exists(PodcastFile(2)));
  EXPECT_FALSE(download.Running());
  EXPECT_FALSE(download.StopAsked());
}

// A members-only podcast needs the channel's password on the feed's server, and no other server
// may have it.
TEST_F(PodcastDownloadTest, TheChannelsPasswordGoesOnlyToThePodcastsOnTheServerOfItsFeed) {
  Serve("/media/one.mp3", episode, 200, "audio/mpeg");
  Serve("/media/elsewhere.mp3", episode, 200, "audio/mpeg");
  server.Start();
  channel->userName = u"reader";
  channel->password = u"secret";
  auto elsewhere = std::make_unique<FeedItem>();
  elsewhere->enclosureUrl = ToWide(server.Url("/media/elsewhere.mp3", "localhost"));
  elsewhere->mediaKind = 1;
  channel->AppendItem(std::move(elsewhere));
  PodcastDownload download(Podcasts());

  for (const int item : {1, 3}) {
    ASSERT_TRUE(download.Start(channel, Key(item)));
    WaitAndDeliver(download);
    EXPECT_EQ(test::ReadFileBytes(PodcastFile(item)), episode) << item;
  }
  EXPECT_EQ(log.Header("/media/one.mp3", "Authorization"), "Basic cmVhZGVyOnNlY3JldA==");
  EXPECT_EQ(log.Count("/media/elsewhere.mp3"), 1);
  EXPECT_EQ(log.Header("/media/elsewhere.mp3", "Authorization"), std::nullopt);
}

TEST_F(PodcastDownloadTest, NothingStartsWithoutAPodcastOfTheChannel) {
  server.Start();
  PodcastDownload download(Podcasts());
  // An item of another list of the same channel.
  Channel stranger;
  stranger.ID = channel->ID;
  auto elsewhere = std::make_unique<FeedItem>();
  elsewhere->enclosureUrl = u"http://127.0.0.1/elsewhere.mp3";
  stranger.AppendItem(std::move(elsewhere));
  channel->AppendItem(std::make_unique<FeedItem>());

  EXPECT_FALSE(download.Start(nullptr, Key(1)));
  EXPECT_FALSE(download.Start(channel, ItemKey{}));
  EXPECT_FALSE(download.Start(channel, stranger.KeyOfItem(0)));
  EXPECT_FALSE(download.Start(channel, Key(3)));
  EXPECT_FALSE(download.Running());
  EXPECT_EQ(observer.Lines(7), Lines{});
}

}  // namespace
}  // namespace tw
