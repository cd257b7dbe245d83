// Downloads into the data folder, against a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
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
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr int kChannelId = 7;
// libcurl's number for a file that could not be written.
constexpr int kCurlWriteError = 23;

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
  std::string LastRange() {
    const std::lock_guard lock(mutex);
    return lastRange;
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
  std::string lastRange;
  // Last, so that it stops before anything its handlers use goes away.
  test::LocalHttpServer server;
};

TEST_F(DataFolderDownloadTest, DownloadIntoTheDataFolderCreatesTheFolderAndKeepsTheOldFileOnFailure) {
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
  EXPECT_EQ(test::ReadFileBytes(Data("Channel7/Podcast2.mp3")), "sound");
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
  EXPECT_EQ(fs::file_size(Data("Channel7/Podcast1.mpg.part")), 12000u);
  EXPECT_FALSE(PodcastExists(channel, item, layout));
}

// Podcasts have no size limit: only the disk ends one, and what fitted is where the next attempt
// goes on from.
TEST_F(DataFolderDownloadTest, APodcastOnAFullDiskStopsCleanlyKeepsItsPartAndIsFinishedLater) {
  std::string body;
  for (int i = 0; body.size() < 50000; ++i) body += "frame " + std::to_string(i) + "\n";
  server.Routes().Get("/episode",
                      [this, body](const httplib::Request& request, httplib::Response& response) {
                        const std::lock_guard lock(mutex);
                        lastRange = request.get_header_value("Range");
                        // httplib answers a range of this itself, with 206 and Content-Range.
                        response.set_content(body, "audio/mpeg");
                      });
  server.Start();
  FeedItem& item = AddItem(Url("/episode"), 1);
  test::WriteFileBytes(Data("Channel7/Story1.htm"), "story");

  {
    const test::ScopedWriteFault full(data, 20000);
    const DownloadResult result =
        DownloadPodcast(channel, item, QuickOptions(), layout, connection);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorCode, kCurlWriteError);
  }
  EXPECT_EQ(test::ReadFileBytes(Data("Channel7/Podcast1.mp3.part")), body.substr(0, 20000));
  EXPECT_FALSE(PodcastExists(channel, item, layout));
  EXPECT_FALSE(fs::exists(Data("Channel7/Podcast1.mp3")));
  EXPECT_EQ(test::ReadFileBytes(Data("Channel7/Story1.htm")), "story");

  EXPECT_TRUE(DownloadPodcast(channel, item, QuickOptions(), layout, connection).success);
  EXPECT_EQ(LastRange(), "bytes=20000-");
  EXPECT_EQ(test::ReadFileBytes(Data("Channel7/Podcast1.mp3")), body);
  EXPECT_FALSE(fs::exists(Data("Channel7/Podcast1.mp3.part")));
  EXPECT_TRUE(PodcastExists(channel, item, layout));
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
