// Refreshes that the server or the disk cuts short: the channel fails with a code that says
// which, and keeps its stored feed, items and read state.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FeedFetch.h"
#include "RefreshEngine.h"
#include "RefreshFixture.h"
#include "Resources.h"
#include "ScopedWriteFault.h"
#include "StoredFeed.h"

namespace tw {
namespace {

// libcurl's number for a file that could not be written.
constexpr int kCurlWriteError = 23;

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

class RefreshFaultTest : public test::RefreshFixture {
protected:
  // Starts like a feed and goes on well past the limit, where a refresh without one would take
  // it whole and fail to read it. The server packs it, so that it also is a small download that
  // unpacks without end.
  void ServeEndless(const std::string& path) {
    server.Routes().Get(path, [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(
          "application/xml", [](std::size_t offset, httplib::DataSink& sink) {
            if (offset > static_cast<std::size_t>(2 * kFeedSizeLimit)) return false;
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

  void ExpectFailedAndKept(const Channel& channel, const std::string& storedBefore, int code) {
    EXPECT_EQ(channel.status, ChannelStatus::Failed);
    EXPECT_TRUE(channel.hasErrors);
    const std::u16string shown = ResourceString(StringId::DownloadFailed) + IntToText(code) + u"@";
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
  ExpectFailedAndKept(*channel, storedBefore, kDownloadTooLarge);
}

TEST_F(RefreshFaultTest, ADiskThatFillsDuringTheDownloadFailsTheChannelWithAWriteError) {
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
  ExpectFailedAndKept(*channel, storedBefore, kCurlWriteError);

  // With room again, the next refresh brings the fresh feed.
  ASSERT_TRUE(engine.RefreshChannel(channel, false));
  EXPECT_EQ(channel->status, ChannelStatus::Idle);
  EXPECT_EQ(channel->ItemCount(), 400);
  EXPECT_EQ(CountRead(*channel), 1u);
}

}  // namespace
}  // namespace tw
