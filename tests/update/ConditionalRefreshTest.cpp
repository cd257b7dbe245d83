// Refreshes that fetch only what changed: the feed asked with its kept validators, offline files
// that belong to their address, against a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChannelFiles.h"
#include "RefreshEngine.h"
#include "RefreshFixture.h"
#include "StorageNames.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Items by name: each has its own link, a picture of its own or a shared one, and, given an
// episode, a podcast.
struct FeedItemText {
  std::string name;
  std::string picture;
  std::string episode = "";
};

std::string FeedOf(const std::vector<FeedItemText>& items) {
  std::string feed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Tide</title><link>{base}/</link>
<image><url>{base}/logo.png</url><title>Tide</title><link>{base}/</link></image>
)";
  for (const FeedItemText& item : items) {
    feed += "<item><title>" + item.name + "</title><link>{base}/story/" + item.name +
            "</link><description>&lt;img src=\"{base}/pic/" + item.picture +
            ".gif\"&gt;</description>";
    if (!item.episode.empty()) {
      feed += "<enclosure url=\"{base}/media/" + item.episode +
              ".mp3\" length=\"5\" type=\"audio/mpeg\"/>";
    }
    feed += "</item>\n";
  }
  return feed + "</channel></rss>\n";
}

class ConditionalRefreshTest : public test::RefreshFixture {
protected:
  // Answers the feed with an ETag of its body, and a request that names it with 304.
  void ServeWithETag(const std::string& path, std::string body) {
    ChangeBody(path, std::move(body));
    server.Routes().Get(
        path, [this, path](const httplib::Request& request, httplib::Response& response) {
          log.Add(request);
          const std::string feed = Expand(BodyOf(path));
          const std::string etag = "\"" + std::to_string(std::hash<std::string>{}(feed)) + "\"";
          response.set_header("ETag", etag);
          if (request.get_header_value("If-None-Match") == etag) {
            response.status = 304;
            return;
          }
          response.set_content(feed, "application/xml");
        });
  }
  void ServeFiles(const std::vector<std::string>& pictures) {
    ServeWithETag("/logo.png", "PNG");
    for (const std::string& picture : pictures) {
      Serve("/pic/" + picture + ".gif", "GIF " + picture, 200, "image/gif");
    }
  }
  fs::path Picture(const std::string& picture) const {
    return Data(EmbeddedImageFileName(7, ToWide(server.Url("/pic/" + picture + ".gif"))));
  }
  fs::path Podcast(const std::string& episode) const {
    return Data(PodcastFileName(7, ToWide(server.Url("/media/" + episode + ".mp3")), 1));
  }
  bool Refresh(const ChannelPtr& channel) {
    RefreshEngine engine(Services());
    return engine.RefreshChannel(channel, false);
  }
};

TEST_F(ConditionalRefreshTest, AnUnchangedFeedCostsOneShortAnswerAndKeepsEverything) {
  ChannelPtr channel = AddChannel(AddCategory(u"News"), 7, "/feed");
  ServeWithETag("/feed", FeedOf({{"one", "a"}, {"two", "b"}}));
  // Every route is in place before the server starts: it reads them from its own threads.
  ServeFiles({"a", "b", "c"});
  server.Start();
  ASSERT_TRUE(Refresh(channel));
  channel->Items().front()->read = true;
  const FeedItem* first = channel->Items().front().get();
  const std::string stored = test::ReadFileBytes(StoredFeed(7));
  const auto written = fs::last_write_time(StoredFeed(7));

  ASSERT_TRUE(Refresh(channel));

  EXPECT_EQ(observer.Lines(7).back(), "done refreshed");
  EXPECT_TRUE(log.Header("/feed", "If-None-Match").has_value());
  EXPECT_EQ(log.Count("/feed"), 2);
  for (const char* path : {"/logo.png", "/pic/a.gif", "/pic/b.gif"}) {
    EXPECT_EQ(log.Count(path), 1) << path;
  }
  // The very items stay, with their marks; the stored feed was neither read nor written.
  ASSERT_EQ(channel->Items().size(), 2u);
  EXPECT_EQ(channel->Items().front().get(), first);
  EXPECT_TRUE(first->read);
  EXPECT_FALSE(channel->hasErrors);
  EXPECT_EQ(test::ReadFileBytes(StoredFeed(7)), stored);
  EXPECT_EQ(fs::last_write_time(StoredFeed(7)), written);

  // Once the feed changes it comes whole and is read; what it shares with before is not fetched
  // again.
  ChangeBody("/feed", FeedOf({{"three", "c"}, {"one", "a"}, {"two", "b"}}));
  ASSERT_TRUE(Refresh(channel));
  EXPECT_EQ(log.Count("/feed"), 3);
  ASSERT_EQ(channel->Items().size(), 3u);
  EXPECT_FALSE(channel->Items()[0]->read);
  EXPECT_TRUE(channel->Items()[1]->read);
  EXPECT_EQ(log.Count("/pic/a.gif"), 1);
  EXPECT_EQ(log.Count("/pic/c.gif"), 1);
  EXPECT_EQ(test::ReadFileBytes(Picture("c")), "GIF c");
  // The logo is only asked whether it changed, and stays.
  EXPECT_EQ(log.Count("/logo.png"), 2);
  EXPECT_TRUE(log.Header("/logo.png", "If-None-Match").has_value());
  ASSERT_TRUE(channel->image.localName);
  EXPECT_EQ(test::ReadFileBytes(Data(*channel->image.localName)), "PNG");
}

TEST_F(ConditionalRefreshTest, AServerWithoutValidatorsIsAskedWholeEachTime) {
  ChannelPtr channel = AddChannel(AddCategory(u"News"), 7, "/feed");
  Serve("/feed", FeedOf({{"one", "a"}}));
  ServeFiles({"a"});
  server.Start();
  ASSERT_TRUE(Refresh(channel));
  ChangeBody("/feed", FeedOf({{"two", "a"}, {"one", "a"}}));

  ASSERT_TRUE(Refresh(channel));

  EXPECT_FALSE(log.Header("/feed", "If-None-Match").has_value());
  EXPECT_FALSE(log.Header("/feed", "If-Modified-Since").has_value());
  EXPECT_EQ(channel->Items().size(), 2u);
  // Both items show the one picture, fetched once.
  EXPECT_EQ(log.Count("/pic/a.gif"), 1);
  EXPECT_EQ(channel->Items()[0]->embeddedImages, channel->Items()[1]->embeddedImages);
}

// Turning a step on must see the whole feed once, even while it has not changed.
TEST_F(ConditionalRefreshTest, AnOfflineStepTurnedOnFetchesTheFeedWhole) {
  ChannelPtr channel = AddChannel(AddCategory(u"News"), 7, "/feed");
  ServeWithETag("/feed", FeedOf({{"one", "a"}}));
  ServeFiles({"a"});
  Serve("/story/one", "<html>one</html>", 200, "text/html");
  server.Start();
  ASSERT_TRUE(Refresh(channel));
  channel->dwnldStories = true;

  ASSERT_TRUE(Refresh(channel));

  EXPECT_FALSE(log.Header("/feed", "If-None-Match").has_value());
  EXPECT_EQ(test::ReadFileBytes(Data(*StoryNameOf(*channel, *channel->Items().front()))),
            "<html>one</html>");
}

// Files belong to their address: an item that moves keeps them, pictures and stories that no item
// refers to any more go, and podcasts stay until the user deletes them.
TEST_F(ConditionalRefreshTest, OfflineFilesFollowTheirAddressAndThoseNoItemUsesAreSwept) {
  ChannelPtr channel = AddChannel(AddCategory(u"News"), 7, "/feed");
  channel->dwnldStories = true;
  channel->dwnldPodcasts = true;
  ServeWithETag("/feed", FeedOf({{"one", "a", "e1"}, {"two", "b"}}));
  ServeFiles({"a", "b", "c"});
  for (const char* story : {"one", "two", "three"}) {
    Serve(std::string("/story/") + story, story, 200, "text/html");
  }
  Serve("/media/e1.mp3", "ID3 1", 200, "audio/mpeg");
  server.Start();
  ASSERT_TRUE(Refresh(channel));
  const fs::path storyOne = Data(*StoryNameOf(*channel, *channel->Items()[0]));
  ASSERT_TRUE(fs::exists(storyOne));
  ASSERT_EQ(test::ReadFileBytes(Podcast("e1")), "ID3 1");

  ChangeBody("/feed", FeedOf({{"three", "c"}, {"two", "b"}}));
  ASSERT_TRUE(Refresh(channel));

  EXPECT_EQ(log.Count("/pic/b.gif"), 1);
  EXPECT_EQ(log.Count("/story/two"), 1);
  EXPECT_EQ(test::ReadFileBytes(Picture("b")), "GIF b");
  EXPECT_EQ(test::ReadFileBytes(Picture("c")), "GIF c");
  EXPECT_FALSE(fs::exists(Picture("a")));
  EXPECT_FALSE(fs::exists(storyOne));
  EXPECT_EQ(test::ReadFileBytes(Podcast("e1")), "ID3 1");
  EXPECT_EQ(channel->Items()[1]->embeddedImages, std::vector<std::u16string>{EmbeddedImageFileName(
                                                     7, ToWide(server.Url("/pic/b.gif")))});
}

// A podcast download cut short keeps its part; a new episode at the top of the list gets a file of
// its own, and the cut one goes on from its part: neither is ever joined to the other.
TEST_F(ConditionalRefreshTest, ACutPodcastIsFinishedAndANewEpisodeAboveItComesWhole) {
  ChannelPtr channel = AddChannel(AddCategory(u"News"), 7, "/feed");
  channel->dwnldPodcasts = true;
  const std::string first(30000, '1');
  const std::string second(30000, '2');
  // The server's threads outlive this body: what they read is theirs.
  const auto cut = std::make_shared<std::atomic<bool>>(true);
  server.Routes().Get("/media/e1.mp3", [this, first, cut](const httplib::Request& request,
                                                          httplib::Response& response) {
    log.Add(request);
    if (!*cut) {
      // httplib answers a range of this itself.
      response.set_content(first, "audio/mpeg");
      return;
    }
    response.set_content_provider(first.size(), "audio/mpeg",
                                  [&first](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    sink.write(first.data(), 12000);
                                    return false;
                                  });
  });
  Serve("/media/e2.mp3", second, 200, "audio/mpeg");
  ServeWithETag("/feed", FeedOf({{"one", "a", "e1"}}));
  ServeFiles({"a"});
  server.Start();
  ASSERT_TRUE(Refresh(channel));
  ASSERT_FALSE(fs::exists(Podcast("e1")));
  *cut = false;
  ChangeBody("/feed", FeedOf({{"two", "a", "e2"}, {"one", "a", "e1"}}));

  ASSERT_TRUE(Refresh(channel));

  EXPECT_EQ(test::ReadFileBytes(Podcast("e2")), second);
  EXPECT_EQ(test::ReadFileBytes(Podcast("e1")), first);
  EXPECT_EQ(log.Header("/media/e1.mp3", "Range"), "bytes=12000-");
}

}  // namespace
}  // namespace tw
