// Downloads into the data folder, against a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "AppOptions.h"
#include "ChannelFiles.h"
#include "DataFolderDownload.h"
#include "FakeVolumes.h"
#include "LocalHttpServer.h"
#include "ScopedEnv.h"
#include "ScopedWriteFault.h"
#include "StorageLayout.h"
#include "StorageNames.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr int kChannelId = 7;

class DataFolderDownloadTest : public testing::Test {
protected:
  DataFolderDownloadTest() { channel.ID = kChannelId; }

  static DownloadOptions QuickOptions() {
    DownloadOptions options;
    options.settings.connectTimeout = std::chrono::seconds(2);
    options.settings.receiveTimeout = std::chrono::seconds(1);
    return options;
  }

  fs::path Data(const std::string& name) const { return data / name; }

  void Serve(const std::string& path, int status, const std::string& body) {
    server.Routes().Get(
        path, [this, status, body](const httplib::Request& request, httplib::Response& response) {
          const std::lock_guard lock(mutex);
          ++requests;
          lastAuthorization = request.get_header_value("Authorization");
          response.status = status;
          response.set_content(body, "application/octet-stream");
        });
  }

  int Requests() {
    const std::lock_guard lock(mutex);
    return requests;
  }
  std::string LastAuthorization() {
    const std::lock_guard lock(mutex);
    return lastAuthorization;
  }

  std::u16string Url(const std::string& path) const { return ToWide(server.Url(path)); }

  FeedItem& AddItem(OptionalText enclosureUrl, int mediaKind) {
    auto item = std::make_unique<FeedItem>();
    item->enclosureUrl = std::move(enclosureUrl);
    item->mediaKind = mediaKind;
    FeedItem& added = *item;
    channel.AppendItem(std::move(item));
    return added;
  }

  test::ScopedEnv noProxy{"no_proxy", "*"};
  test::FakeVolumes volumes;
  AppOptions options;
  StorageLayout layout{volumes, options};
  const fs::path data = volumes.MainDocuments() / "TWChannelsData";
  AlwaysOnDataConnection connection;
  Channel channel;
  std::mutex mutex;
  int requests = 0;
  std::string lastAuthorization;
  // Last, so that it stops before anything its handlers use goes away.
  test::LocalHttpServer server;
};

// The name of the item's podcast file in the data folder.
std::string Podcast(const FeedItem& item) {
  return ToNarrow(PodcastFileName(7, *item.enclosureUrl, item.mediaKind));
}

TEST_F(DataFolderDownloadTest,
       DownloadIntoTheDataFolderCreatesTheFolderAndKeepsTheOldFileOnFailure) {
  Serve("/story", 200, "<html>story</html>");
  Serve("/gone", 404, "not here");
  server.Start();

  const DownloadResult fetched = DownloadToDataFolder(Url("/story"), u"Channel7\\Story1.htm",
                                                      QuickOptions(), layout, connection);
  EXPECT_TRUE(fetched.success);
  EXPECT_EQ(fetched.errorCode, 0);
  EXPECT_EQ(test::ReadFileBytes(Data("Channel7/Story1.htm")), "<html>story</html>");

  const DownloadResult missing = DownloadToDataFolder(Url("/gone"), u"Channel7/Story1.htm",
                                                      QuickOptions(), layout, connection);
  EXPECT_FALSE(missing.success);
  EXPECT_EQ(missing.errorCode, 404);
  EXPECT_EQ(test::ReadFileBytes(Data("Channel7/Story1.htm")), "<html>story</html>");
}

TEST_F(DataFolderDownloadTest, ANameThatLeavesTheDataFolderFetchesNothing) {
  Serve("/story", 200, "story");
  server.Start();
  for (const std::u16string name : {u"../outside.htm", u"/tmp/outside.htm", u"Channel7/", u""}) {
    SCOPED_TRACE(ToNarrow(name));
    const DownloadResult result =
        DownloadToDataFolder(Url("/story"), name, QuickOptions(), layout, connection);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorCode, kDownloadFailedInside);
  }
  EXPECT_EQ(Requests(), 0);
  EXPECT_FALSE(fs::exists(volumes.MainDocuments() / "outside.htm"));
}

TEST_F(DataFolderDownloadTest, TheStopCheckReachesTheTransfer) {
  Serve("/story", 200, "story");
  server.Start();
  DownloadOptions stopped = QuickOptions();
  stopped.stopRequested = [] { return true; };
  const DownloadResult result =
      DownloadToDataFolder(Url("/story"), u"Channel7/Story1.htm", stopped, layout, connection);
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.errorCode, kDownloadStopped);
  EXPECT_FALSE(fs::exists(Data("Channel7/Story1.htm")));
}

TEST_F(DataFolderDownloadTest, APodcastOnTheFeedsServerComesWithTheChannelsCredentials) {
  Serve("/episode", 200, "sound");
  server.Start();
  channel.xmlUrl = Url("/feed.xml");
  channel.userName = u"reader";
  channel.password = u"secret";
  AddItem(u"http://example.com/first.mp3", 1);
  FeedItem& second = AddItem(Url("/episode"), 1);

  const DownloadResult result =
      DownloadPodcast(channel, second, QuickOptions(), layout, connection);
  EXPECT_TRUE(result.success);
  EXPECT_EQ(test::ReadFileBytes(Data(Podcast(second))), "sound");
  EXPECT_TRUE(PodcastExists(channel, second, layout));
  EXPECT_EQ(LastAuthorization(), "Basic cmVhZGVyOnNlY3JldA==");
}

TEST_F(DataFolderDownloadTest, APodcastOnAnotherServerNeverGetsTheChannelsCredentials) {
  Serve("/episode", 200, "sound");
  server.Start();
  channel.xmlUrl = ToWide(server.Url("/feed.xml", "localhost"));
  channel.userName = u"reader";
  channel.password = u"secret";
  FeedItem& item = AddItem(Url("/episode"), 1);

  EXPECT_TRUE(DownloadPodcast(channel, item, QuickOptions(), layout, connection).success);
  EXPECT_EQ(LastAuthorization(), "");
}

TEST_F(DataFolderDownloadTest, ABrokenPodcastKeepsItsPartWhichIsNotThePodcast) {
  const std::string body(30000, 'a');
  server.Routes().Get("/episode", [body](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(body.size(), "audio/mpeg",
                                  [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    sink.write(body.data(), 12000);
                                    return false;
                                  });
  });
  server.Start();
  FeedItem& item = AddItem(Url("/episode"), 2);

  EXPECT_FALSE(DownloadPodcast(channel, item, QuickOptions(), layout, connection).success);
  EXPECT_EQ(fs::file_size(Data(Podcast(item) + ".part")), 12000u);
  EXPECT_FALSE(PodcastExists(channel, item, layout));
}

// Podcasts have no size limit: only the disk ends one, and what fitted is where the next attempt
// goes on from.
// A podcast has no size cap, but it never takes the volume's last free space: one whose announced
// size would leave too little free is not begun, one that grows into the margin is stopped, and
// one that meets a full disk stops there. None of them leaves a part file, which would hold on to
// the very room that was missing.
TEST_F(DataFolderDownloadTest, APodcastStopsShortOfTheFreeSpaceMarginAndLeavesNoPart) {
  constexpr std::uintmax_t kKilobyte = 1024;
  constexpr std::uintmax_t kSmallVolume = 1024 * kKilobyte;
  const std::string episode(50 * kKilobyte, 'a');
  const std::string endless(400 * kKilobyte, 'b');
  // The handlers hold copies: the server outlives the test's own values.
  server.Routes().Get("/announced",
                      [episode](const httplib::Request&, httplib::Response& response) {
                        response.set_content(episode, "audio/mpeg");
                      });
  // Without a length: only the bytes as they come tell how large it is.
  server.Routes().Get("/endless", [endless](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "audio/mpeg", [endless](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= endless.size()) {
            sink.done();
            return true;
          }
          return sink.write(endless.data() + offset,
                            std::min<std::size_t>(8192, endless.size() - offset));
        });
  });
  server.Start();

  struct Case {
    const char* name;
    const char* path;
    // Free space on the small volume; with no volume size the disk looks as it is, and fills
    // there.
    std::uintmax_t free;
    std::uintmax_t volumeSize;
    int percentKept;
    int errorCode;
  };
  // The margin is 64 KB, or the share of the volume where that is more: 512 KB of 10 MB.
  const Case cases[] = {
      {"announced, and fits", "/announced", 200 * kKilobyte, kSmallVolume, 5, 0},
      {"announced, and would leave less than the margin", "/announced", 100 * kKilobyte,
       kSmallVolume, 5, kDownloadNoRoom},
      {"announced, and would leave less than 5 % of a larger volume", "/announced", 550 * kKilobyte,
       10 * kSmallVolume, 5, kDownloadNoRoom},
      {"unannounced, and grows into the margin", "/endless", 300 * kKilobyte, kSmallVolume, 5,
       kDownloadNoRoom},
      {"on a disk that fills up", "/announced", 20 * kKilobyte, 0, 0, kDownloadDiskFull},
  };
  DownloadOptions small = QuickOptions();
  small.settings.podcastFreeSpaceMargin = 64 * kKilobyte;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    channel.ClearItems();
    FeedItem& item = AddItem(Url(c.path), 1);
    // A part left by an earlier attempt, which the transfer resumes from, goes too.
    const std::string kept = episode.substr(0, 4);
    test::WriteFileBytes(Data(Podcast(item) + ".part"), kept);
    std::int64_t written = 0;
    small.settings.podcastFreeSpacePercent = c.percentKept;
    DownloadOptions options = small;
    options.progress = [&written](DownloadPhase, std::int64_t, std::int64_t done) {
      written = done;
    };
    DownloadResult result;
    {
      const test::ScopedWriteFault volume(data, c.free, c.volumeSize);
      result = DownloadPodcast(channel, item, options, layout, connection);
    }
    EXPECT_EQ(result.errorCode, c.errorCode);
    EXPECT_FALSE(fs::exists(Data(Podcast(item) + ".part")));
    if (c.errorCode == 0) {
      EXPECT_EQ(test::ReadFileBytes(Data(Podcast(item))), episode);
      continue;
    }
    EXPECT_FALSE(PodcastExists(channel, item, layout));
    // The progress counts the whole file, the kept part too.
    const auto arrived = static_cast<std::uintmax_t>(
        std::max<std::int64_t>(written, std::ssize(kept)) - std::ssize(kept));
    EXPECT_LE(arrived, c.free);
    if (c.volumeSize != 0) {
      EXPECT_GE(c.free - arrived, 64 * kKilobyte);
    }
    // With room again, it comes whole, from its start.
    EXPECT_TRUE(DownloadPodcast(channel, item, small, layout, connection).success);
    EXPECT_TRUE(PodcastExists(channel, item, layout));
  }
}

TEST_F(DataFolderDownloadTest, AnItemWithoutAPodcastFetchesNothing) {
  Serve("/episode", 200, "sound");
  server.Start();
  FeedItem& empty = AddItem(u"", 1);
  FeedItem stranger;
  stranger.enclosureUrl = Url("/episode");

  for (const FeedItem* item : {&empty, &stranger}) {
    const DownloadResult result =
        DownloadPodcast(channel, *item, QuickOptions(), layout, connection);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorCode, kDownloadFailedInside);
  }
  EXPECT_EQ(Requests(), 0);
}

}  // namespace
}  // namespace tw
