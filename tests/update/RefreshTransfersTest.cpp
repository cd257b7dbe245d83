// The logos and pictures of a refresh of all channels, which share its download threads with the
// next channels' feeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RefreshEngine.h"
#include "RefreshFixture.h"
#include "Resources.h"
#include "StorageNames.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// One item and a logo at the address.
std::string FeedWithLogo(const std::string& logoUrl) {
  // A "{base}" in the logo address is passed on as it stands; the handler that Serve sets up
  // replaces it each time it answers. An address that names its host in full goes through
  // unchanged.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Logo</title><link>https://example.org/</link>
<image><url>)" +
         logoUrl + R"(</url><title>Logo</title><link>https://example.org/</link></image>
<item><title>One</title><link>https://example.org/1</link></item>
</channel></rss>
)";
}

class RefreshTransfersTest : public test::RefreshFixture {
protected:
  // Channel 1 gives Image1.png in the data folder. The extension is fixed here, so a logo served
  // under an address with another ending would need its own helper.
  fs::path Logo(int id) const { return Data(u"Image" + IntToText(id) + u".png"); }

  // What every channel of these tests shows when its refresh succeeds, whatever its logo did.
  static Lines Refreshed() {
    // Lines compares these exactly and in order, so one extra status, row or second begin fails a
    // test. "begin 40269 4" is the text number and the step count that BeginProgress was given,
    // and "done refreshed" is added by RefreshDone.
    return {"status 1",   "begin 40269 4", "step 40270", "step 40271",
            "step 40272", "updated",       "end",        "done refreshed"};
  }
};

TEST_F(RefreshTransfersTest, ALogoIsFetchedBesideTheNextChannelsAndInBeforeTheRunEnds) {
  Category& news = AddCategory(u"News");
  const ChannelPtr first = AddChannel(news, 1, "/1");
  AddChannel(news, 2, "/2");
  Serve("/1", FeedWithLogo("{base}/logo/1.png"));
  Serve("/2", FeedWithLogo("{base}/logo/2.png"));
  // The first logo comes only once the second channel is under way.
  server.Routes().Get("/logo/1.png", [this](const httplib::Request&, httplib::Response& response) {
    gate.Wait();
    response.set_content("PNG1", "image/png");
  });
  Serve("/logo/2.png", "PNG2", 200, "image/png");
  server.Start();
  RefreshEngine engine(Services());
  std::optional<bool> logoBeforeSecond;
  std::optional<bool> claimedMeanwhile;
  std::optional<bool> askedAgainStarted;
  std::optional<bool> logoAtWaitedCompletion;
  observer.onBegin = [&](int channelId) {
    if (channelId != 2) return;
    logoBeforeSecond = fs::exists(Logo(1));
    claimedMeanwhile = engine.IsRefreshing(first->ID);
    // Asked for while the logo is on its way: not started, answered once the logo is in.
    askedAgainStarted = engine.RefreshChannel(
        first, false, [&](const ChannelPtr&) { logoAtWaitedCompletion = fs::exists(Logo(1)); });
    gate.Open();
  };

  const std::optional<RefreshTally> tally = engine.RefreshAllNow(true, {});

  ASSERT_TRUE(tally);
  EXPECT_EQ(tally->refreshed, 2);
  EXPECT_EQ(logoBeforeSecond, false);
  EXPECT_EQ(claimedMeanwhile, true);
  EXPECT_EQ(askedAgainStarted, false);
  EXPECT_EQ(logoAtWaitedCompletion, true);
  EXPECT_FALSE(engine.IsRefreshing(first->ID));
  EXPECT_EQ(test::ReadFileBytes(Logo(1)), "PNG1");
  EXPECT_EQ(test::ReadFileBytes(Logo(2)), "PNG2");
  Lines firstLines = Refreshed();
  firstLines.push_back("done refreshed");
  EXPECT_EQ(observer.Lines(1), firstLines);
  EXPECT_EQ(observer.Lines(2), Refreshed());
  EXPECT_EQ(StrayFiles(), Lines{});
}

// A logo that does not come costs the channel nothing but says why in its error text, whether a
// refresh of all channels fetched it beside the next channels or the channel's own refresh did.
TEST_F(RefreshTransfersTest, ALogoThatDoesNotArriveCostsTheChannelNothingButSaysWhy) {
  struct Case {
    const char* name;
    std::string logoUrl;
    // After the code; none for a logo that is passed over.
    std::optional<std::u16string> reason;
  };
  const std::vector<Case> cases = {
      {"answered 404", "{base}/missing.png", u"404 (not found)"},
      {"nobody listening", "http://127.0.0.1:1/logo.png", u"7 (could not connect)"},
      {"without end", "{base}/endless.png", u"-3 (the logo is larger than 64 KB)"},
      {"not a web address", "ftp://example.org/logo.png", std::nullopt},
  };
  Category& news = AddCategory(u"News");
  std::vector<ChannelPtr> channels;
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const int id = static_cast<int>(n) + 1;
    channels.push_back(AddChannel(news, id, "/" + std::to_string(id)));
    Serve("/" + std::to_string(id), FeedWithLogo(cases[n].logoUrl));
  }
  server.Routes().Get("/missing.png", [](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
  });
  ServeLargeWithoutEnd("/endless.png", "image/png");
  server.Start();
  RefreshServices services = Services();
  services.settings.logoSizeLimit = 64 * 1024;
  RefreshEngine engine(services);

  const std::optional<RefreshTally> tally = engine.RefreshAllNow(true, {});

  ASSERT_TRUE(tally);
  EXPECT_EQ(tally->refreshed, static_cast<int>(cases.size()));
  EXPECT_FALSE(tally->lackedRoom);
  for (std::size_t n = 0; n < cases.size(); ++n) {
    SCOPED_TRACE(cases[n].name);
    const ChannelPtr& channel = channels[n];
    Lines expected = Refreshed();
    if (cases[n].reason) expected.push_back("logo failed");
    EXPECT_EQ(observer.Lines(channel->ID), expected);
    for (const bool alone : {false, true}) {
      if (alone) {
        ASSERT_TRUE(engine.RefreshChannel(channel, false));
      }
      EXPECT_FALSE(channel->hasErrors);
      EXPECT_EQ(channel->status, ChannelStatus::Idle);
      EXPECT_EQ(channel->ItemCount(), 1);
      const std::u16string shown =
          ResourceString(StringId::LogoDownloadFailed) + cases[n].reason.value_or(u"") + u"@";
      EXPECT_EQ(channel->errorText.has_value(), cases[n].reason.has_value());
      EXPECT_TRUE(!cases[n].reason || channel->errorText->starts_with(shown))
          << ToNarrow(channel->errorText.value_or(u""));
      EXPECT_FALSE(fs::exists(Logo(channel->ID)));
      EXPECT_FALSE(engine.IsRefreshing(channel->ID));
    }
  }
  EXPECT_EQ(StrayFiles(), Lines{});
}

// Eight pictures of one server, in two items: they come as many at a time as one server is sent,
// and the texts come out as a refresh of the channel alone makes them.
TEST_F(RefreshTransfersTest, InARunAChannelsPicturesComeAsManyAtATimeAsOneServerIsSent) {
  const int perHost = FetchAheadLimits{}.perHost;
  ASSERT_LT(perHost, 8);
  std::mutex mutex;
  std::condition_variable changed;
  int inFlight = 0;
  int mostInFlight = 0;
  server.Routes().Get(R"(/pic/(\d)\.gif)",
                      [&](const httplib::Request& request, httplib::Response& response) {
                        {
                          std::unique_lock lock(mutex);
                          mostInFlight = std::max(mostInFlight, ++inFlight);
                          changed.notify_all();
                          // Held a moment so that one more would show if it were let through.
                          changed.wait_for(lock, 100ms, [&] { return mostInFlight > perHost; });
                          --inFlight;
                        }
                        response.set_content("GIF" + std::string(request.matches[1]), "image/gif");
                      });
  const auto picture = [](int n) {
    return "&lt;img src=\"{base}/pic/" + std::to_string(n) + ".gif\"&gt;";
  };
  Serve("/feed", R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Pictures</title><link>https://example.org/</link>
<item><title>One</title><link>https://example.org/1</link><description>)" +
                     picture(1) + picture(2) + picture(3) + picture(4) + R"(</description></item>
<item><title>Two</title><link>https://example.org/2</link><description>)" +
                     picture(5) + picture(6) + picture(7) + picture(8) + R"(</description></item>
</channel></rss>
)");
  server.Start();
  const ChannelPtr channel = AddChannel(AddCategory(u"News"), 1, "/feed");
  RefreshEngine engine(Services());

  const std::optional<RefreshTally> tally = engine.RefreshAllNow(true, {});

  ASSERT_TRUE(tally);
  EXPECT_EQ(tally->refreshed, 1);
  {
    const std::lock_guard lock(mutex);
    EXPECT_EQ(mostInFlight, perHost);
  }
  EXPECT_EQ(observer.Lines(1), Refreshed());
  const std::u16string base = ToWide(server.Url(""));
  ASSERT_EQ(channel->Items().size(), 2u);
  for (int item = 0; item < 2; ++item) {
    std::u16string expected;
    std::vector<std::u16string> names;
    for (int number = 1; number <= 4; ++number) {
      const int picture = item * 4 + number;
      const std::u16string address = base + u"/pic/" + IntToText(picture) + u".gif";
      const std::u16string name = EmbeddedImageFileName(1, address);
      EXPECT_EQ(test::ReadFileBytes(Data(name)), "GIF" + std::to_string(picture));
      expected += u"<img src=\"file://" + ToWide(Data(name).string()) + u"\">";
      names.push_back(name);
    }
    EXPECT_EQ(channel->Items()[item]->description, expected) << item;
    EXPECT_EQ(channel->Items()[item]->embeddedImages, names) << item;
  }
  EXPECT_EQ(StrayFiles(), Lines{});
}

// The stop comes while the first channel's logo is arriving and the second channel waits for its
// feed: both transfers end, nothing is left half written, and no later channel is processed.
TEST_F(RefreshTransfersTest, AStopDuringALogoEndsItAndEveryOtherTransfer) {
  Category& news = AddCategory(u"News");
  const ChannelPtr first = AddChannel(news, 1, "/1");
  const ChannelPtr second = AddChannel(news, 2, "/endless");
  AddChannel(news, 3, "/3");
  // Under another host name, so that the logo never waits for room beside the feeds.
  Serve("/1", FeedWithLogo(server.Url("/logo.png", "localhost")));
  Serve("/3", FeedWithLogo("{base}/logo/3.png"));
  Serve("/logo/3.png", "PNG3", 200, "image/png");
  server.Routes().Get("/endless", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/xml",
                                          [](std::size_t offset, httplib::DataSink& sink) {
                                            if (offset > 4'000'000) return false;
                                            std::this_thread::sleep_for(2ms);
                                            const std::string block(4096, ' ');
                                            return sink.write(block.data(), block.size());
                                          });
  });
  server.Routes().Get("/logo.png", [this](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("image/png",
                                          [this](std::size_t offset, httplib::DataSink& sink) {
                                            if (offset == 0) {
                                              // Stopped only once the second channel is being
                                              // processed, so that what follows does not depend on
                                              // how fast the first one went.
                                              gate.Wait();
                                              stops.refresh = true;
                                            }
                                            if (offset > 4'000'000) return false;
                                            std::this_thread::sleep_for(2ms);
                                            const std::string block(4096, 'P');
                                            return sink.write(block.data(), block.size());
                                          });
  });
  server.Start();
  observer.onBegin = [this](int channelId) {
    if (channelId == 2) gate.Open();
  };
  RefreshEngine engine(Services());

  const std::optional<RefreshTally> tally = engine.RefreshAllNow(true, {});

  ASSERT_TRUE(tally);
  EXPECT_EQ(tally->refreshed, 1);
  EXPECT_EQ(tally->stopped, 1);
  EXPECT_EQ(observer.Lines(1), Refreshed());
  EXPECT_EQ(observer.Lines(2).back(), "done stopped");
  EXPECT_EQ(second->status, ChannelStatus::Idle);
  EXPECT_FALSE(second->hasErrors);
  EXPECT_EQ(observer.Lines(3), Lines{});
  EXPECT_FALSE(fs::exists(Logo(1)));
  EXPECT_FALSE(fs::exists(Logo(3)));
  EXPECT_FALSE(engine.IsRefreshing(first->ID));
  EXPECT_FALSE(engine.Running());
  EXPECT_FALSE(engine.StopAsked());
  EXPECT_TRUE(observer.StripsHidden());
  EXPECT_EQ(StrayFiles(), Lines{});
}

}  // namespace
}  // namespace tw
