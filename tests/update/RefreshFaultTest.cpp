// Refreshes that the server or the disk cuts short: the channel fails with a code that says
// which, and keeps its stored feed, items and read state.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DownloadOptions.h"
#include "RefreshEngine.h"
#include "RefreshFixture.h"
#include "Resources.h"
#include "ScopedWriteFault.h"
#include "StorageNames.h"
#include "StoredFeed.h"

namespace tw {
namespace {

std::string Feed(int items) {
  std::string feed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Feed</title>)";
  for (int i = 1; i <= items; ++i) {
    const std::string n = std::to_string(i);
    feed += "<item><title>Item " + n + "</title><link>https://example.org/items/" + n +
            "</link></item>\n";
  }
  return feed + "</channel></rss>\n";
}

std::size_t CountRead(const Channel& channel) {
  return static_cast<std::size_t>(channel.CountReadItems());
}

// Where the story of the link is fetched into, beside its final name.
std::string StoryPart(const std::string& link) {
  return ToNarrow(StoryFileName(2, ToWide(link))) + ".part";
}

class RefreshFaultTest : public test::RefreshFixture {
protected:
  // Starts like a feed and goes on well past the limit, where a refresh without one would take
  // it whole and fail to read it. The server packs it, so that it also is a small download that
  // unpacks without end.
  void ServeEndless(const std::string& path) {
    server.Routes().Get(path, [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(
          "application/xml", [](std::size_t offset, httplib::DataSink& sink) {
            if (offset > static_cast<std::size_t>(2 * DownloadSettings{}.feedSizeLimit)) {
              return false;
            }
            const std::string block =
                offset == 0 ? "<rss version=\"2.0\"><channel><title>" : std::string(65536, 'x');
            return sink.write(block.data(), block.size());
          });
    });
  }

  // A channel whose stored feed holds two items, the first of them read.
  ChannelPtr AddChannelWithStoredFeed(int id, const std::string& path) {
    ChannelPtr channel = AddChannel(news, id, path);
    test::WriteFileBytes(StoredFeed(id), Feed(2));
    EXPECT_TRUE(ReadStoredFeed(*channel, StoredFeed(id)));
    channel->Items().front()->read = true;
    EXPECT_TRUE(WriteItemState(*channel, StoredFeed(id)));
    return channel;
  }

  // The error text says why in words: "Failed to download the channel; Error code: N (...)".
  void ExpectFailedAndKept(const Channel& channel, const std::string& storedBefore, int code,
                           const std::u16string& reason) {
    EXPECT_EQ(channel.status, ChannelStatus::Failed);
    EXPECT_TRUE(channel.hasErrors);
    const std::u16string shown =
        ResourceString(StringId::DownloadFailed) + IntToText(code) + u" (" + reason + u")@";
    EXPECT_TRUE(channel.errorText && channel.errorText->starts_with(shown))
        << ToNarrow(channel.errorText.value_or(u"(none)"));
    EXPECT_EQ(channel.ItemCount(), 2);
    EXPECT_EQ(CountRead(channel), 1u);
    EXPECT_EQ(test::ReadFileBytes(StoredFeed(channel.ID)), storedBefore);
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
  }

  Category& news = AddCategory(u"News");
};

TEST_F(RefreshFaultTest, AFeedWithoutEndFailsTheChannelAtTheSizeLimit) {
  ChannelPtr channel = AddChannelWithStoredFeed(1, "/endless");
  ServeEndless("/endless");
  server.Start();
  const std::string storedBefore = test::ReadFileBytes(StoredFeed(1));
  RefreshEngine engine(Services());

  ASSERT_TRUE(engine.RefreshChannel(channel, false));
  ExpectFailedAndKept(*channel, storedBefore, kDownloadTooLarge, u"the feed is larger than 64 MB");
}

TEST_F(RefreshFaultTest, ADiskThatFillsDuringTheDownloadFailsTheChannelAsFull) {
  ChannelPtr channel = AddChannelWithStoredFeed(1, "/feed");
  const std::string fresh = Feed(400);
  Serve("/feed", fresh);
  server.Start();
  const std::string storedBefore = test::ReadFileBytes(StoredFeed(1));
  RefreshEngine engine(Services());
  {
    const test::ScopedWriteFault full(DataFolder(), fresh.size() / 2);
    ASSERT_TRUE(engine.RefreshChannel(channel, false));
  }
  ExpectFailedAndKept(*channel, storedBefore, kDownloadDiskFull, u"the disk is full");

  // With room again, the next refresh brings the fresh feed.
  ASSERT_TRUE(engine.RefreshChannel(channel, false));
  EXPECT_EQ(channel->status, ChannelStatus::Idle);
  EXPECT_EQ(channel->ItemCount(), 400);
  EXPECT_EQ(CountRead(*channel), 1u);
}

// A logo and a story that find the disk full: their channels refresh all the same, the logo's says
// why in its error text and the story's in the refresh's offline failures, nothing of either
// stays behind, and the run counts the lack of room. Where each goes, a link to /dev/full stands:
// a real device that fails every write for lack of space.
TEST_F(RefreshFaultTest, FilesThatFindTheDiskFullCostTheirChannelsNothingButTheRunCountsIt) {
  const ChannelPtr withLogo = AddChannel(news, 1, "/logo-feed");
  const ChannelPtr withStory = AddChannel(news, 2, "/story-feed");
  withStory->dwnldStories = true;
  Serve("/logo-feed", R"(<rss version="2.0"><channel><title>Logo</title>
<image><url>{base}/logo.png</url><title>Logo</title><link>{base}/</link></image>
<item><title>One</title></item></channel></rss>)");
  Serve("/story-feed", R"(<rss version="2.0"><channel><title>Story</title>
<item><title>One</title><link>{base}/story.html</link></item></channel></rss>)");
  Serve("/logo.png", std::string(50000, 'p'), 200, "image/png");
  Serve("/story.html", std::string(50000, 's'), 200, "text/html");
  server.Start();
  std::filesystem::create_directories(DataFolder() / "Channel2");
  const std::vector<std::filesystem::path> full = {
      DataFolder() / "Image1.png.part", DataFolder() / StoryPart(server.Url("/story.html"))};
  for (const auto& part : full) std::filesystem::create_symlink("/dev/full", part);
  RefreshEngine engine(Services());

  const std::optional<RefreshTally> tally = engine.RefreshAllNow(true, {});

  ASSERT_TRUE(tally);
  EXPECT_EQ(tally->refreshed, 2);
  EXPECT_EQ(tally->failed, 0);
  EXPECT_TRUE(tally->lackedRoom);
  EXPECT_FALSE(withLogo->hasErrors);
  const std::u16string logoFailed =
      u"Failed to download the channel's logo; Error code: -4 (the disk is full)@";
  EXPECT_TRUE(withLogo->errorText && withLogo->errorText->starts_with(logoFailed))
      << ToNarrow(withLogo->errorText.value_or(u"(none)"));
  EXPECT_FALSE(withStory->hasErrors);
  EXPECT_EQ(observer.OfflineFailures(2),
            std::vector<std::u16string>{
                u"Failed to download a story; Error code: -4 (the disk is full)"});
  for (const auto& part : full) {
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(part)));
  }
  EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tw
