// The offline steps against a server on 127.0.0.1, over a data folder in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "AppOptions.h"
#include "ChannelFiles.h"
#include "DownloadFixture.h"
#include "FakeVolumes.h"
#include "ImageTags.h"
#include "LocalHttpServer.h"
#include "OfflineContent.h"
#include "OfflineFiles.h"
#include "ScopedEnv.h"
#include "ScopedWriteFault.h"
#include "StorageLayout.h"
#include "StorageNames.h"
#include "StoredFeed.h"
#include "TempDir.h"
#include "TransferBatch.h"
#include "TransferFailures.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kChannelId = 7;

class OfflineContentTest : public testing::Test {
protected:
  OfflineContentTest() { channel.ID = kChannelId; }

  OfflineContext Context() {
    DownloadSettings settings;
    settings.connectTimeout = 2s;
    settings.receiveTimeout = 2s;
    return OfflineContext{layout, connection, settings, stop};
  }

  FeedItem& AddItem(OptionalText description, OptionalText link = std::nullopt) {
    auto item = std::make_unique<FeedItem>();
    item->description = std::move(description);
    item->link = std::move(link);
    FeedItem& added = *item;
    channel.AppendItem(std::move(item));
    return added;
  }

  FeedItem& AddPodcast(OptionalText enclosureUrl, int mediaKind) {
    FeedItem& item = AddItem(u"episode");
    item.enclosureUrl = std::move(enclosureUrl);
    item.mediaKind = mediaKind;
    return item;
  }

  void Serve(const std::string& path, int status, std::string body,
             std::string type = "application/octet-stream") {
    server.Routes().Get(path, [this, status, body, type](const httplib::Request& request,
                                                         httplib::Response& response) {
      log.Add(request);
      response.status = status;
      response.set_content(body, type);
    });
  }

  std::u16string Url(const std::string& path, const std::string& host = "127.0.0.1") const {
    return ToWide(server.Url(path, host));
  }
  fs::path Data(const std::string& name) const { return data / name; }
  // The names of the files fetched from the server's paths.
  std::string Picture(const std::string& path) const {
    return ToNarrow(EmbeddedImageFileName(kChannelId, Url(path)));
  }
  std::string Story(const std::string& path) const {
    return ToNarrow(StoryFileName(kChannelId, Url(path)));
  }
  // A rewritten source: "file://" and the full path of the picture's file.
  std::u16string Local(const std::string& name) const {
    return u"file://" + ToWide(Data(name).string());
  }

  test::ScopedEnv noProxy{"no_proxy", "*"};
  test::FakeVolumes volumes;
  AppOptions options;
  StorageLayout layout{volumes, options};
  const fs::path data = volumes.MainDocuments() / "TWChannelsData";
  AlwaysOnDataConnection connection;
  std::atomic<bool> stop{false};
  Channel channel;
  test::RequestLog log;
  // Last, so that it stops before anything its handlers use goes away.
  test::LocalHttpServer server;
};

// Runs each transfer on a thread of its own, as a refresh of all channels hands them to its
// download threads.
class ThreadPerTransfer {
public:
  ThreadPerTransfer() = default;
  ~ThreadPerTransfer() {
    for (std::thread& thread : threads_) thread.join();
  }
  ThreadPerTransfer(const ThreadPerTransfer&) = delete;
  ThreadPerTransfer& operator=(const ThreadPerTransfer&) = delete;

  TransferRunner Runner() {
    return [this](std::u16string_view, std::function<void()> transfer) {
      threads_.emplace_back(std::move(transfer));
    };
  }

private:
  std::vector<std::thread> threads_;
};

// ---- Scanning an item's text ----

struct SourceCase {
  const char* name;
  std::u16string text;
  // "{x}" stands for the rewritten source of the picture of address number x.
  std::u16string expected;
  std::vector<std::u16string> addresses;
};

class RewriteImageSourceTest : public OfflineContentTest {
protected:
  // "{2...}" stands for the local file of the second address.
  std::u16string Expand(std::u16string_view pattern,
                        const std::vector<std::u16string>& addresses) const {
    std::u16string text;
    for (std::size_t at = 0; at < pattern.size();) {
      const std::size_t open = pattern.find(u'{', at);
      text += pattern.substr(at, open - at);
      if (open == std::u16string_view::npos) break;
      const std::size_t close = pattern.find(u'}', open);
      const std::size_t number = pattern[open + 1] - u'0';
      text += Local(ToNarrow(PictureNameFor(kChannelId, addresses.at(number - 1), std::nullopt)));
      at = close + 1;
    }
    return text;
  }
};

TEST_F(RewriteImageSourceTest, TakesTheSourcesThatEndBeforeTheTagDoesAndPointsThemAtLocalFiles) {
  const std::vector<SourceCase> cases = {
      {"quoted relative source closed by a blank and a slash",
       u"<p><img alt=\"x\" src=\"pics/p.jpg\" /></p>",
       u"<p><img alt=\"x\" src=\"{1.jpg}\" /></p>",
       {u"pics/p.jpg"}},
      {"capitals and apostrophes",
       u"<IMG SRC='http://h/a.png'>",
       u"<IMG SRC='{1.png}'>",
       {u"http://h/a.png"}},
      {"mixed case", u"x<iMg Src=\"a.gif\">y", u"x<iMg Src=\"{1.gif}\">y", {u"a.gif"}},
      {"unquoted into the bracket", u"<img src=a.png>", u"<img src=a.png>", {}},
      {"unquoted before a blank and a slash",
       u"<img src=a.png />",
       u"<img src={1.png} />",
       {u"a.png"}},
      {"blank inside the quotes", u"<img src=\"a b.png\">", u"<img src=\"{1} b.png\">", {u"a"}},
      {"first tag without a source",
       u"<img alt=\"none\"><img src=\"b.gif\">",
       u"<img alt=\"none\"><img src=\"{1.gif}\">",
       {u"b.gif"}},
      {"two tags side by side",
       u"<img src=\"a.gif\"><img src='b.jpg'>",
       u"<img src=\"{1.gif}\"><img src='{2.jpg}'>",
       {u"a.gif", u"b.jpg"}},
      {"relative address taken unchanged",
       u"<img src=\"images/x.gif\">",
       u"<img src=\"{1.gif}\">",
       {u"images/x.gif"}},
      {"blanks and line breaks after src=",
       u"<img src= \r\n'a.gif'>",
       u"<img src= \r\n'{1.gif}'>",
       {u"a.gif"}},
      {"src= only behind the tag", u"<img alt=x>src=\"a.gif\" ", u"<img alt=x>src=\"a.gif\" ", {}},
      {"empty value", u"<img src=\"\" >", u"<img src=\"\" >", {}},
      {"no closing bracket", u"<img src=\"a.gif\" ", u"<img src=\"a.gif\" ", {}},
      {"address with a query",
       u"<img src=\"http://h/p.php?x=1.png\">",
       u"<img src=\"{1.php}\">",
       {u"http://h/p.php?x=1.png"}},
  };
  for (const SourceCase& test : cases) {
    SCOPED_TRACE(test.name);
    const RewrittenImages images = RewriteImageSource(test.text, kChannelId, std::nullopt, layout);
    EXPECT_EQ(ToNarrow(images.text), ToNarrow(Expand(test.expected, test.addresses)));
    EXPECT_EQ(images.addresses, test.addresses);
    ASSERT_EQ(images.localNames.size(), test.addresses.size());
    for (std::size_t n = 0; n < images.localNames.size(); ++n) {
      EXPECT_EQ(images.localNames[n], PictureNameFor(kChannelId, test.addresses[n], std::nullopt));
    }
  }
}

TEST_F(RewriteImageSourceTest, ALongAddressIsTakenCutAndTheTextStaysWithinItsLimit) {
  const std::u16string longValue(5000, u'a');
  const RewrittenImages cut =
      RewriteImageSource(u"<img src=\"" + longValue + u".gif\">", kChannelId, std::nullopt, layout);
  ASSERT_EQ(cut.addresses.size(), 1u);
  EXPECT_EQ(cut.addresses[0], std::u16string(4095, u'a'));
  EXPECT_EQ(ToNarrow(cut.text), ToNarrow(Expand(u"<img src=\"{1}\">", cut.addresses)));

  const std::u16string filler(kWorkingTextLimit - 9, u'x');
  const RewrittenImages full =
      RewriteImageSource(u"<img src=\"a.gif\">" + filler, kChannelId, std::nullopt, layout);
  EXPECT_EQ(full.text.size(), kWorkingTextLimit);
  EXPECT_TRUE(full.text.starts_with(Expand(u"<img src=\"{1.gif}\">", {u"a.gif"})));
}

struct StripCase {
  const char* name;
  std::u16string description;
  // None: the item is left alone.
  OptionalText expected;
};

TEST_F(OfflineContentTest, StripImagesRemovesEveryTagAndLeavesItemsWithoutOneAlone) {
  const std::vector<StripCase> cases = {
      {"one tag", u"a<img src=\"x.gif\">b", u"ab"},
      {"two tags side by side", u"<IMG SRC='x.gif'><img src=\"y.gif\">", u""},
      {"unquoted source into the bracket", u"x<img src=a.png>y", u"xy"},
      {"character references decoded first", u"&#60;img src=x&#62;text", u"text"},
      {"no closing bracket", u"<img src=\"x.gif\"", std::nullopt},
      {"no tag", u"no pictures &#65;", std::nullopt},
      {"a whole article", u"<img>" + std::u16string(12000, u'a'), std::u16string(12000, u'a')},
      {"longer than the working copy", u"<img>" + std::u16string(kWorkingTextLimit + 2000, u'a'),
       std::u16string(kWorkingTextLimit - 5, u'a')},
  };
  for (const StripCase& test : cases) {
    SCOPED_TRACE(test.name);
    Channel stripped;
    stripped.ID = kChannelId;
    auto item = std::make_unique<FeedItem>();
    item->description = test.description;
    const FeedItem& held = *item;
    stripped.AppendItem(std::move(item));

    StripImages(stripped, Context());
    EXPECT_EQ(held.description, test.expected.value_or(test.description));
    EXPECT_EQ(stripped.itemsChanged, test.expected.has_value());
  }
}

// ---- Embedded images ----

TEST_F(OfflineContentTest, EmbeddedImagesAreFetchedIntoTheChannelFolderAndTheTextPointsAtThem) {
  Serve("/pics/a.gif", 200, "GIF");
  Serve("/pics/b.png", 200, "PNG");
  Serve("/missing.gif", 404, "not here");
  server.Start();
  const FeedItem& plain = AddItem(u"no pictures here");
  const FeedItem& two = AddItem(u"<p><img src=\"" + Url("/pics/a.gif") + u"\"> and <IMG SRC='" +
                                Url("/pics/b.png") + u"'></p>");
  const FeedItem& failed = AddItem(u"&#60;img src=&#34;" + Url("/missing.gif") + u"&#34; /&#62;");

  DownloadEmbeddedImages(channel, Context());

  EXPECT_EQ(test::ReadFileBytes(Data(Picture("/pics/a.gif"))), "GIF");
  EXPECT_EQ(test::ReadFileBytes(Data(Picture("/pics/b.png"))), "PNG");
  EXPECT_EQ(two.description, u"<p><img src=\"" + Local(Picture("/pics/a.gif")) +
                                 u"\"> and <IMG SRC='" + Local(Picture("/pics/b.png")) + u"'></p>");
  EXPECT_EQ(two.embeddedImages, (std::vector<std::u16string>{ToWide(Picture("/pics/a.gif")),
                                                             ToWide(Picture("/pics/b.png"))}));
  // A picture that did not arrive keeps its reference and its entry.
  EXPECT_FALSE(fs::exists(Data(Picture("/missing.gif"))));
  EXPECT_EQ(failed.description, u"<img src=\"" + Local(Picture("/missing.gif")) + u"\" />");
  EXPECT_EQ(failed.embeddedImages, std::vector<std::u16string>{ToWide(Picture("/missing.gif"))});
  EXPECT_EQ(plain.description, u"no pictures here");
  EXPECT_TRUE(plain.embeddedImages.empty());
  EXPECT_TRUE(channel.itemsChanged);
}

TEST_F(OfflineContentTest, PicturesOfSeveralItemsComeTogetherAndEachTextAsAlone) {
  std::mutex mutex;
  std::condition_variable changed;
  int inFlight = 0;
  int mostInFlight = 0;
  server.Routes().Get(R"(/held/(\d+)\.gif)",
                      [&](const httplib::Request& request, httplib::Response& response) {
                        {
                          std::unique_lock lock(mutex);
                          mostInFlight = std::max(mostInFlight, ++inFlight);
                          changed.notify_all();
                          // Held until all three are in flight, or a moment has passed.
                          changed.wait_for(lock, 500ms, [&] { return mostInFlight >= 3; });
                          --inFlight;
                        }
                        response.set_content("GIF" + std::string(request.matches[1]), "image/gif");
                      });
  server.Start();
  const FeedItem& two =
      AddItem(u"<img src=\"" + Url("/held/1.gif") + u"\"><img src='" + Url("/held/2.gif") + u"'>");
  const FeedItem& plain = AddItem(u"no pictures here");
  const FeedItem& one = AddItem(u"<IMG SRC=\"" + Url("/held/3.gif") + u"\" />");
  ThreadPerTransfer threads;
  OfflineContext context = Context();
  context.runTransfer = threads.Runner();

  DownloadEmbeddedImages(channel, context);

  {
    const std::lock_guard lock(mutex);
    EXPECT_EQ(mostInFlight, 3);
  }
  EXPECT_EQ(test::ReadFileBytes(Data(Picture("/held/1.gif"))), "GIF1");
  EXPECT_EQ(test::ReadFileBytes(Data(Picture("/held/2.gif"))), "GIF2");
  EXPECT_EQ(test::ReadFileBytes(Data(Picture("/held/3.gif"))), "GIF3");
  EXPECT_EQ(two.description, u"<img src=\"" + Local(Picture("/held/1.gif")) + u"\"><img src='" +
                                 Local(Picture("/held/2.gif")) + u"'>");
  EXPECT_EQ(two.embeddedImages, (std::vector<std::u16string>{ToWide(Picture("/held/1.gif")),
                                                             ToWide(Picture("/held/2.gif"))}));
  EXPECT_EQ(plain.description, u"no pictures here");
  EXPECT_EQ(one.description, u"<IMG SRC=\"" + Local(Picture("/held/3.gif")) + u"\" />");
  EXPECT_EQ(one.embeddedImages, std::vector<std::u16string>{ToWide(Picture("/held/3.gif"))});
  EXPECT_TRUE(channel.itemsChanged);
}

// The later item's picture may well have arrived by the stop; it still stays as it was, as it
// would have had its pictures come one after another.
TEST_F(OfflineContentTest, AStopAmongPicturesThatComeTogetherKeepsTheItemsFromTheCutOneOn) {
  Serve("/first.gif", 200, "first");
  Serve("/later.gif", 200, "later");
  server.Routes().Get("/slow.gif", [this](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "image/gif", [this](std::size_t offset, httplib::DataSink& sink) {
          if (offset == 0) {
            // The first item's picture is in before the stop comes.
            for (int wait = 0; wait < 200 && !fs::exists(Data(Picture("/first.gif"))); ++wait) {
              std::this_thread::sleep_for(10ms);
            }
            stop = true;
          }
          if (offset > 4'000'000) return false;
          std::this_thread::sleep_for(2ms);
          const std::string block(4096, 'g');
          return sink.write(block.data(), block.size());
        });
  });
  server.Start();
  const FeedItem& first = AddItem(u"<img src=\"" + Url("/first.gif") + u"\">");
  const std::u16string cutText = u"<img src=\"" + Url("/slow.gif") + u"\">";
  const FeedItem& cut = AddItem(cutText);
  const std::u16string laterText = u"<img src=\"" + Url("/later.gif") + u"\">";
  const FeedItem& later = AddItem(laterText);
  ThreadPerTransfer threads;
  OfflineContext context = Context();
  context.runTransfer = threads.Runner();

  DownloadEmbeddedImages(channel, context);

  EXPECT_EQ(first.description, u"<img src=\"" + Local(Picture("/first.gif")) + u"\">");
  EXPECT_EQ(first.embeddedImages, std::vector<std::u16string>{ToWide(Picture("/first.gif"))});
  EXPECT_EQ(cut.description, cutText);
  EXPECT_TRUE(cut.embeddedImages.empty());
  EXPECT_FALSE(fs::exists(Data(Picture("/slow.gif"))));
  EXPECT_FALSE(fs::exists(Data(Picture("/slow.gif") + ".part")));
  EXPECT_EQ(later.description, laterText);
  EXPECT_TRUE(later.embeddedImages.empty());
  EXPECT_TRUE(channel.itemsChanged);
}

TEST_F(OfflineContentTest, OnlyWebAddressesAreFetchedAndRelativeOnesFollowTheItemsLink) {
  Serve("/news/pics/p.gif", 200, "beside the story");
  Serve("/img/q.gif", 200, "one folder up");
  Serve("/pics/p.gif", 200, "at the top");
  server.Start();
  const FeedItem& linked = AddItem(
      u"<img src=\"pics/p.gif\" /><img src=\"javascript:alert(1)\" />"
      u"<img src=\"file:///etc/hostname\" /><img src=\"data:image/gif;base64,R0lG\" />"
      u"<img src=\"../img/q.gif\" />",
      Url("/news/today.html"));
  const FeedItem& unlinked = AddItem(u"<img src=\"pics/p.gif\">");
  const FeedItem& localLink = AddItem(u"<img src=\"pics/p.gif\">", u"file:///home/news.html");

  DownloadEmbeddedImages(channel, Context());

  EXPECT_EQ(test::ReadFileBytes(Data(Picture("/news/pics/p.gif"))), "beside the story");
  EXPECT_EQ(test::ReadFileBytes(Data(Picture("/img/q.gif"))), "one folder up");
  EXPECT_EQ(log.Count("/pics/p.gif"), 0);
  // What is not fetched is named by its source as written, and treated as a picture whose
  // download failed.
  const auto unfetched = [](std::u16string_view source) {
    return ToNarrow(EmbeddedImageFileName(kChannelId, source));
  };
  for (const std::string& name :
       {unfetched(u"javascript:alert(1)"), unfetched(u"file:///etc/hostname"),
        unfetched(u"data:image/gif;base64,R0lG"), unfetched(u"pics/p.gif")}) {
    EXPECT_FALSE(fs::exists(Data(name))) << name;
  }
  EXPECT_EQ(linked.embeddedImages.size(), 5u);
  EXPECT_EQ(linked.description,
            u"<img src=\"" + Local(Picture("/news/pics/p.gif")) + u"\" /><img src=\"" +
                Local(unfetched(u"javascript:alert(1)")) + u"\" /><img src=\"" +
                Local(unfetched(u"file:///etc/hostname")) + u"\" /><img src=\"" +
                Local(unfetched(u"data:image/gif;base64,R0lG")) + u"\" /><img src=\"" +
                Local(Picture("/img/q.gif")) + u"\" />");
  EXPECT_EQ(unlinked.embeddedImages, std::vector<std::u16string>{ToWide(unfetched(u"pics/p.gif"))});
  EXPECT_EQ(localLink.embeddedImages,
            std::vector<std::u16string>{ToWide(unfetched(u"pics/p.gif"))});
}

TEST_F(OfflineContentTest, TheChannelsPasswordGoesOnlyToTheServerOfItsFeed) {
  Serve("/own.gif", 200, "own");
  Serve("/other.gif", 200, "other");
  Serve("/own.htm", 200, "own story");
  Serve("/other.htm", 200, "other story");
  server.Start();
  channel.xmlUrl = Url("/feed.xml");
  channel.userName = u"reader";
  channel.password = u"secret";
  AddItem(u"<img src=\"" + Url("/own.gif") + u"\"><img src=\"" + Url("/other.gif", "localhost") +
              u"\">",
          Url("/own.htm"));
  AddItem(u"story elsewhere", Url("/other.htm", "localhost"));

  DownloadEmbeddedImages(channel, Context());
  DownloadStories(channel, Context());

  EXPECT_EQ(log.Header("/own.gif", "Authorization"), "Basic cmVhZGVyOnNlY3JldA==");
  EXPECT_EQ(log.Header("/own.htm", "Authorization"), "Basic cmVhZGVyOnNlY3JldA==");
  EXPECT_EQ(log.Count("/other.gif"), 1);
  EXPECT_EQ(log.Count("/other.htm"), 1);
  EXPECT_EQ(log.Header("/other.gif", "Authorization"), std::nullopt);
  EXPECT_EQ(log.Header("/other.htm", "Authorization"), std::nullopt);
}

TEST_F(OfflineContentTest, ALongTextIsCutToTheWorkingCopyWhenItsPicturesAreRewritten) {
  Serve("/a.gif", 200, "GIF");
  server.Start();
  const FeedItem& item =
      AddItem(u"<img src=\"" + Url("/a.gif") + u"\">" + std::u16string(kWorkingTextLimit, u'x'));

  DownloadEmbeddedImages(channel, Context());

  ASSERT_TRUE(item.description);
  EXPECT_EQ(item.description->size(), kWorkingTextLimit);
  EXPECT_TRUE(item.description->starts_with(u"<img src=\"" + Local(Picture("/a.gif")) + u"\">xxx"));
}

// ---- Stories and podcasts ----

TEST_F(OfflineContentTest, StoriesAreTheLinkedPagesOfTheItemsThatHaveALink) {
  Serve("/a.html", 200, "first story");
  Serve("/gone.html", 404, "not here");
  Serve("/e.html", 200, "fifth story");
  server.Start();
  AddItem(u"one", Url("/a.html"));
  AddItem(u"two");
  AddItem(u"three", u"");
  AddItem(u"four", Url("/gone.html"));
  AddItem(u"five", Url("/e.html"));
  AddItem(u"six", u"news/e.html");

  DownloadStories(channel, Context());

  EXPECT_EQ(test::ReadFileBytes(Data(Story("/a.html"))), "first story");
  EXPECT_EQ(test::ReadFileBytes(Data(Story("/e.html"))), "fifth story");
  for (const std::string& name :
       {Story("/gone.html"), ToNarrow(StoryFileName(kChannelId, u"news/e.html"))}) {
    EXPECT_FALSE(fs::exists(Data(name))) << name;
  }
  EXPECT_EQ(channel.Items()[0]->description, u"one");
  EXPECT_FALSE(channel.itemsChanged);
}

// The story screen reads a story as UTF-8, so a page in another character set is kept in UTF-8,
// by the charset its answer names or else the one its own markup names.
TEST_F(OfflineContentTest, StoriesInAnotherCharacterSetAreKeptInUtf8) {
  const std::string latin1 =
      test::ReadFileBytes(test::DataFile("update/story_latin1_undeclared.htm"));
  const std::string declared =
      test::ReadFileBytes(test::DataFile("update/story_windows1252_http_equiv.htm"));
  Serve("/latin1.html", 200, latin1, "text/html; charset=ISO-8859-1");
  Serve("/declared.html", 200, declared, "text/html");
  Serve("/utf8.html", 200, "Caf\xC3\xA9", "text/html");
  server.Start();
  AddItem(u"served", Url("/latin1.html"));
  AddItem(u"declared", Url("/declared.html"));
  AddItem(u"utf-8", Url("/utf8.html"));

  DownloadStories(channel, Context());

  EXPECT_EQ(test::ReadFileBytes(Data(Story("/latin1.html"))),
            "<html><body><p>Caf\xC3\xA9 au lait, d\xC3\xA9j\xC3\xA0 vu</p></body></html>\n");
  EXPECT_EQ(test::ReadFileBytes(Data(Story("/declared.html"))),
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=windows-1252\"></head>\n<body><p>\xE2\x80\x9CQuoted\xE2\x80\x9D for "
            "\xE2\x82\xAC"
            "5</p></body></html>\n");
  EXPECT_EQ(test::ReadFileBytes(Data(Story("/utf8.html"))), "Caf\xC3\xA9");
}

// The rows show a podcast as present by its file, once the refresh's items reach the channel.
TEST_F(OfflineContentTest, PodcastsArriveUnderTheirNamesAndShowAsPresent) {
  Serve("/episode", 200, "sound");
  Serve("/clip", 200, "moving");
  Serve("/gone.mp3", 404, "not here");
  server.Start();
  const FeedItem& audio = AddPodcast(Url("/episode"), 1);
  AddItem(u"no podcast");
  const FeedItem& other = AddPodcast(Url("/clip"), 0);
  const FeedItem& gone = AddPodcast(Url("/gone.mp3"), 1);

  const DownloadResult last = DownloadPodcasts(channel, Context());

  EXPECT_EQ(test::ReadFileBytes(Data(ToNarrow(PodcastFileName(kChannelId, Url("/episode"), 1)))),
            "sound");
  EXPECT_EQ(test::ReadFileBytes(Data(ToNarrow(PodcastFileName(kChannelId, Url("/clip"), 0)))),
            "moving");
  EXPECT_FALSE(fs::exists(Data(ToNarrow(PodcastFileName(kChannelId, Url("/gone.mp3"), 1)))));
  EXPECT_TRUE(PodcastExists(channel, audio, layout));
  EXPECT_TRUE(PodcastExists(channel, other, layout));
  EXPECT_FALSE(PodcastExists(channel, gone, layout));
  EXPECT_FALSE(last.success);
  EXPECT_EQ(last.errorCode, 404);
}

// ---- Limits ----

// Every file a channel fetches besides its feed has its limit: pictures and stories a cap on what
// reaches the disk (an endless answer, or a small packed one that unpacks without end), podcasts
// the volume's free space. A file cut at its limit leaves nothing behind, and the step tells why
// in words, once for each reason.
TEST_F(OfflineContentTest, EachFileStopsAtItsLimitLeavesNothingAndTellsWhy) {
  const auto serveEndless = [this](const std::string& path, const std::string& type) {
    server.Routes().Get(path, [type](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(type, [](std::size_t offset, httplib::DataSink& sink) {
        if (offset > 16 * 1024 * 1024) return false;
        const std::string block(8192, 'x');
        return sink.write(block.data(), block.size());
      });
    });
  };
  serveEndless("/endless.gif", "image/gif");
  serveEndless("/endless.html", "application/octet-stream");
  serveEndless("/endless.mp3", "audio/mpeg");
  // 100 KB of text in less than 1 KB.
  const std::string bomb = test::ReadFileBytes(test::DataFile("net/repetitive_100k.txt.gz"));
  server.Routes().Get("/bomb.html", [bomb](const httplib::Request&, httplib::Response& response) {
    response.set_header("Content-Encoding", "gzip");
    response.set_content(bomb, "text/html");
  });
  server.Start();
  AddItem(u"<img src=\"" + Url("/endless.gif") + u"\">", Url("/endless.html"));
  AddItem(u"packed", Url("/bomb.html"));
  AddPodcast(Url("/endless.mp3"), 1);
  OfflineContext context = Context();
  context.settings.pictureSizeLimit = 64 * 1024;
  context.settings.storySizeLimit = 64 * 1024;
  context.settings.podcastFreeSpaceMargin = 64 * 1024;
  TransferFailures failures(context.settings);
  context.failures = &failures;

  DownloadEmbeddedImages(channel, context);
  DownloadStories(channel, context);
  {
    // A small volume with 300 KB free: the podcast stops where 64 KB would be left.
    const test::ScopedWriteFault volume(data, 300 * 1024, 1024 * 1024);
    DownloadPodcasts(channel, context);
  }

  EXPECT_EQ(failures.Texts(),
            (std::vector<std::u16string>{
                u"Failed to download a picture; Error code: -3 (the picture is larger than 64 KB)",
                u"Failed to download a story; Error code: -3 (the story is larger than 64 KB)",
                u"Failed to download the podcast; Error code: -5 (not enough free space on the "
                u"disk for it)"}));
  EXPECT_TRUE(failures.DiskFull());
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{});
  // The picture keeps its rewritten reference, as one that fails for any other reason does.
  EXPECT_EQ(channel.Items()[0]->embeddedImages,
            std::vector<std::u16string>{ToWide(Picture("/endless.gif"))});
}

// ---- Stopping ----

TEST_F(OfflineContentTest, AStopBeforeTheStepsDoesNothing) {
  Serve("/a.gif", 200, "GIF");
  Serve("/a.html", 200, "story");
  Serve("/episode.mp3", 200, "sound");
  server.Start();
  const std::u16string picture = u"<img src=\"" + Url("/a.gif") + u"\">";
  FeedItem& item = AddItem(picture, Url("/a.html"));
  item.enclosureUrl = Url("/episode.mp3");
  item.mediaKind = 1;
  stop = true;

  StripImages(channel, Context());
  DownloadEmbeddedImages(channel, Context());
  DownloadStories(channel, Context());
  const DownloadResult last = DownloadPodcasts(channel, Context());

  EXPECT_EQ(item.description, picture);
  EXPECT_TRUE(item.embeddedImages.empty());
  EXPECT_FALSE(channel.itemsChanged);
  EXPECT_FALSE(last.success);
  EXPECT_EQ(last.errorCode, 0);
  EXPECT_FALSE(PodcastExists(channel, item, layout));
  EXPECT_FALSE(fs::exists(Data("Channel7")));
  for (const char* path : {"/a.gif", "/a.html", "/episode.mp3"}) EXPECT_EQ(log.Count(path), 0);
}

TEST_F(OfflineContentTest, AStopDuringAPictureEndsItsTransferAndLeavesTheItemAsItWas) {
  // Sends a block every few milliseconds until the client goes away; a client that did not stop
  // would take all of them.
  constexpr int kBlocks = 500;
  std::atomic<int> blocksSent{0};
  server.Routes().Get("/slow.gif", [&](const httplib::Request& request,
                                       httplib::Response& response) {
    log.Add(request);
    response.set_chunked_content_provider("image/gif", [&](std::size_t, httplib::DataSink& sink) {
      const std::string block(1024, 'g');
      while (blocksSent < kBlocks && sink.write(block.data(), block.size())) {
        ++blocksSent;
        stop = true;
        std::this_thread::sleep_for(10ms);
      }
      sink.done();
      return true;
    });
  });
  Serve("/next.gif", 200, "next");
  Serve("/later.gif", 200, "later");
  server.Start();
  const std::u16string first =
      u"<img src=\"" + Url("/slow.gif") + u"\"><img src=\"" + Url("/next.gif") + u"\">";
  const std::u16string second = u"<img src=\"" + Url("/later.gif") + u"\">";
  const FeedItem& cut = AddItem(first);
  const FeedItem& untouched = AddItem(second);

  DownloadEmbeddedImages(channel, Context());

  EXPECT_EQ(log.Count("/slow.gif"), 1);
  EXPECT_LT(blocksSent.load(), kBlocks);
  EXPECT_FALSE(fs::exists(Data(Picture("/slow.gif"))));
  EXPECT_EQ(cut.description, first);
  EXPECT_TRUE(cut.embeddedImages.empty());
  EXPECT_EQ(untouched.description, second);
  EXPECT_EQ(log.Count("/later.gif"), 0);
  EXPECT_FALSE(channel.itemsChanged);
}

TEST_F(OfflineContentTest, AStopBetweenItemsEndsTheStep) {
  server.Routes().Get("/first.html",
                      [this](const httplib::Request& request, httplib::Response& response) {
                        log.Add(request);
                        stop = true;
                        response.set_content("first", "text/html");
                      });
  Serve("/second.html", 200, "second");
  Serve("/episode.mp3", 200, "sound");
  server.Start();
  AddItem(u"one", Url("/first.html"));
  AddItem(u"two", Url("/second.html"));

  DownloadStories(channel, Context());

  EXPECT_EQ(log.Count("/first.html"), 1);
  EXPECT_EQ(log.Count("/second.html"), 0);
  EXPECT_FALSE(fs::exists(Data(Story("/second.html"))));
}

// ---- Across a restart ----

// An RSS 2.0 stored feed whose items carry the given descriptions (as HTML) and, when given,
// their embedded-image lists.
struct StoredItem {
  std::string link;
  std::string description;
  std::string embeddedImages;
  std::string enclosure = "";
};

std::string EscapeMarkup(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c == '&') {
      escaped += "&amp;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string StoredFeedText(const std::vector<StoredItem>& items) {
  std::string feed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
      "<title>Pictures</title><link>http://example.com/</link>";
  for (const StoredItem& item : items) {
    feed += "<item";
    if (!item.embeddedImages.empty()) feed += " tw_embedImages=\"" + item.embeddedImages + "\"";
    feed += "><title>t</title><link>" + item.link + "</link><description>" +
            EscapeMarkup(item.description) + "</description>";
    if (!item.enclosure.empty()) {
      feed += "<enclosure url=\"" + item.enclosure + "\" length=\"3\" type=\"audio/mpeg\"/>";
    }
    feed += "</item>";
  }
  return feed + "</channel></rss>\n";
}

class RestartTest : public OfflineContentTest {
protected:
  // The channel as the next start reads it from its stored feed.
  std::unique_ptr<Channel> Reopen(bool showEmbedImages = true) {
    auto reopened = std::make_unique<Channel>();
    reopened->ID = kChannelId;
    reopened->showEmbedImages = showEmbedImages;
    reopened->storedFeedName = u"Channel7.xml";
    EXPECT_TRUE(ReadStoredFeedToShow(*reopened, layout));
    return reopened;
  }
  fs::path StoredFeedPath() const { return Data("Channel7.xml"); }
};

TEST_F(RestartTest, RewrittenTextsComeBackForThePicturesOnDisk) {
  Serve("/a.gif", 200, "A");
  Serve("/b.gif", 200, "B");
  Serve("/gone.gif", 404, "not here");
  server.Start();
  const std::string a = ToNarrow(Url("/a.gif"));
  const std::string b = ToNarrow(Url("/b.gif"));
  const std::string gone = ToNarrow(Url("/gone.gif"));
  fs::create_directories(data);
  test::WriteFileBytes(StoredFeedPath(),
                       StoredFeedText({{"http://example.com/1",
                                        "<img src=\"" + a + "\"><img src=\"" + gone + "\">", ""},
                                       {"http://example.com/2", "<img src='" + b + "'>", ""}}));
  ASSERT_TRUE(ReadStoredFeed(channel, StoredFeedPath()));
  DownloadEmbeddedImages(channel, Context());
  ASSERT_TRUE(channel.itemsChanged);
  ASSERT_TRUE(WriteItemState(channel, StoredFeedPath()));

  const std::unique_ptr<Channel> reopened = Reopen();
  const Channel::ItemList& items = reopened->Items();
  ASSERT_EQ(items.size(), 2u);
  // The picture that never arrived has no file to point at.
  EXPECT_EQ(items[0]->description,
            u"<img src=\"" + Local(Picture("/a.gif")) + u"\"><img src=\"" + ToWide(gone) + u"\">");
  EXPECT_EQ(items[1]->description, channel.Items()[1]->description);
  EXPECT_EQ(items[0]->embeddedImages, channel.Items()[0]->embeddedImages);
  EXPECT_FALSE(reopened->itemsChanged);

  const std::unique_ptr<Channel> hidden = Reopen(false);
  EXPECT_EQ(hidden->Items()[1]->description, u"<img src='" + ToWide(b) + u"'>");
}

// An earlier version named the files by the item's place: those of the stored feed they were
// fetched for are taken over under their addresses' names once, and show as before.
TEST_F(RestartTest, FilesNamedByPlaceAreTakenOverByTheirAddresses) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"Channel7/EmbedImage1_1.gif", "listed for item 1"},
      {"Channel7/EmbedImage2_1.gif", "left by an item before"},
      {"Channel7/Story1.htm", "story 1"},
      {"Channel7/Podcast2.mp3", "ID3"},
      {"Channel7/Podcast5.mp3", "of no item now"},
  };
  for (const auto& [name, bytes] : files) test::WriteFileBytes(Data(name), bytes);
  test::WriteFileBytes(
      StoredFeedPath(),
      StoredFeedText(
          {{"http://example.com/1", "<img src=\"http://h/a.gif\">", "Channel7/EmbedImage1_1.gif"},
           {"http://example.com/2", "<img src=\"http://h/c.gif\">", "", "http://h/e.mp3"}}));

  const std::unique_ptr<Channel> reopened = Reopen();

  const std::string picture = ToNarrow(EmbeddedImageFileName(kChannelId, u"http://h/a.gif"));
  EXPECT_EQ(test::ReadFileBytes(Data(picture)), "listed for item 1");
  EXPECT_EQ(reopened->Items()[0]->description, u"<img src=\"" + Local(picture) + u"\">");
  EXPECT_EQ(reopened->Items()[0]->embeddedImages, std::vector<std::u16string>{ToWide(picture)});
  // The picture list goes into the stored feed at the next save.
  EXPECT_TRUE(reopened->itemsChanged);
  // Without the item's list nothing says whose picture that was.
  EXPECT_EQ(reopened->Items()[1]->description, u"<img src=\"http://h/c.gif\">");
  EXPECT_TRUE(fs::exists(Data("Channel7/EmbedImage2_1.gif")));
  EXPECT_EQ(test::ReadFileBytes(Data(ToNarrow(StoryFileName(kChannelId, u"http://example.com/1")))),
            "story 1");
  EXPECT_TRUE(PodcastExists(*reopened, *reopened->Items()[1], layout));
  EXPECT_EQ(test::ReadFileBytes(Data("Channel7/OldPodcast5.mp3")), "of no item now");
  for (const char* name : {"Channel7/EmbedImage1_1.gif", "Channel7/Story1.htm",
                           "Channel7/Podcast2.mp3", "Channel7/Podcast5.mp3"}) {
    EXPECT_FALSE(fs::exists(Data(name))) << name;
  }
}

}  // namespace
}  // namespace tw
