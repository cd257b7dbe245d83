// "refresh" killed outright at random moments: whatever the moment, the data folder holds each
// file either as it was or as a whole refresh leaves it, and no read mark is lost.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Channel.h"
#include "CliDataFolder.h"
#include "LocalHttpServer.h"
#include "RunCli.h"
#include "StoredFeed.h"
#include "TempDir.h"
#include "Text.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kChannels = 8;
constexpr int kKills = 50;
constexpr unsigned kSeed = 20070307;

// Every version of a feed has the kept item, which the user has read; the old one also has an
// item the new one has dropped, the new one an item of its own, so the two read apart.
std::string FeedOf(int channel, bool fresh) {
  const std::string n = std::to_string(channel);
  const std::string other = fresh ? "New " + n : "Old " + n;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>Wire " +
         n + "</title><item><title>Kept " + n + "</title><link>https://wire.example/" + n +
         "/kept</link><pubDate>Wed, 07 Mar 2007 10:00:00 GMT</pubDate></item><item><title>" +
         other + "</title><link>https://wire.example/" + n + "/" + (fresh ? "new" : "old") +
         "</link><pubDate>Thu, 08 Mar 2007 12:30:00 GMT</pubDate></item></channel></rss>\n";
}

std::set<std::string> TitlesOf(int channel, bool fresh) {
  const std::string n = std::to_string(channel);
  return {"Kept " + n, (fresh ? "New " : "Old ") + n};
}

// The stored feeds by file name, as "Channel<ID>.xml" names them.
std::map<std::string, std::string> StoredFeeds(const fs::path& folder) {
  std::map<std::string, std::string> feeds;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("Channel") && name.ends_with(".xml")) {
      feeds[name] = ReadFileBytes(entry.path());
    }
  }
  return feeds;
}

// ID, category and title of every listed channel; the counts and times change with a refresh.
std::string ListedChannels(const std::string& listing) {
  std::string channels;
  for (std::size_t from = 0, at; (at = listing.find('\n', from)) != std::string::npos;
       from = at + 1) {
    const std::string line = listing.substr(from, at - from);
    std::size_t end = 0;
    for (int field = 0; field < 3 && end != std::string::npos; ++field) {
      end = line.find('\t', end == 0 ? 0 : end + 1);
    }
    channels += line.substr(0, end) + '\n';
  }
  return channels;
}

struct FeedState {
  bool loads = false;
  std::set<std::string> titles;
  bool keptRead = false;
};

FeedState ReadBack(const fs::path& file) {
  FeedState state;
  Channel channel;
  state.loads = ReadStoredFeed(channel, file);
  for (const auto& item : channel.Items()) {
    const std::string title = ToNarrow(item->title.value_or(u""));
    state.titles.insert(title);
    if (title.starts_with("Kept ")) state.keptRead = item->read;
  }
  return state;
}

std::vector<std::string> TransferLeftovers(const fs::path& folder) {
  std::vector<std::string> leftovers;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".part") || name.ends_with(".ahead") || name.ends_with(".new")) {
      leftovers.push_back(name);
    }
  }
  return leftovers;
}

class CrashSafetyTest : public testing::Test {
protected:
  CrashSafetyTest() {
    for (int channel = 1; channel <= kChannels; ++channel) {
      // Each its own delay, so that the kills meet the channels in different steps.
      const auto delay = std::chrono::milliseconds(5 + 2 * channel);
      server.Routes().Get("/" + std::to_string(channel) + ".xml",
                          [this, channel, delay](const httplib::Request&, httplib::Response& r) {
                            std::this_thread::sleep_for(delay);
                            r.set_content(FeedOf(channel, serveNew), "application/rss+xml");
                          });
    }
    server.Start();
  }

  // Subscribed by import, refreshed once, and the kept item of every channel marked read.
  void Prepare() {
    const TempDir outlines;
    std::string opml = "<?xml version=\"1.0\"?>\n<opml version=\"1.0\"><body>";
    for (int channel = 1; channel <= kChannels; ++channel) {
      const std::string n = std::to_string(channel);
      opml += "<outline text=\"Wire " + n + "\" xmlUrl=\"" + server.Url("/" + n + ".xml") + "\"/>";
    }
    WriteFileBytes(outlines / "wires.opml", opml + "</body></opml>\n");
    ASSERT_EQ(data.Import(outlines / "wires.opml").exitCode, 0);
    ASSERT_EQ(data.Run({"refresh"}).exitCode, 0);

    std::map<std::string, std::string> feeds = StoredFeeds(data.Path());
    ASSERT_EQ(feeds.size(), static_cast<std::size_t>(kChannels));
    for (auto& [name, bytes] : feeds) {
      const std::size_t item = bytes.find("<item>");
      ASSERT_NE(item, std::string::npos) << name;
      bytes.replace(item, 6, "<item tw_wasRead=\"yes\">");
      WriteFileBytes(data.Path() / name, bytes);
    }
    const CliRun list = data.List();
    ASSERT_EQ(list.exitCode, 0);
    channels = ListedChannels(list.out);
    oldFeeds = feeds;
  }

  // What one whole refresh with the new feeds makes of the prepared folder, made in a copy.
  void LearnNewFeeds() {
    const CliDataFolder reference;
    fs::copy(data.Path(), reference.Path(), fs::copy_options::recursive);
    serveNew = true;
    ASSERT_EQ(reference.Run({"refresh"}).exitCode, 0);
    newFeeds = StoredFeeds(reference.Path());
    ASSERT_EQ(newFeeds.size(), static_cast<std::size_t>(kChannels));
  }

  // Counts the feeds found in their new form.
  int CheckFolder(int kill) {
    const CliRun list = data.List();
    // Exit 2 would also show a lock the killed program still held.
    EXPECT_EQ(list.exitCode, 0) << "after kill " << kill << ": " << list.err;
    EXPECT_EQ(ListedChannels(list.out), channels) << "after kill " << kill;

    int fresh = 0;
    const std::map<std::string, std::string> feeds = StoredFeeds(data.Path());
    EXPECT_EQ(feeds.size(), static_cast<std::size_t>(kChannels)) << "after kill " << kill;
    for (const auto& [name, bytes] : feeds) {
      const bool isOld = bytes == oldFeeds[name];
      const bool isNew = bytes == newFeeds[name];
      EXPECT_TRUE(isOld || isNew) << "after kill " << kill << ", " << name << ":\n" << bytes;
      const FeedState state = ReadBack(data.Path() / name);
      const int channel = std::stoi(name.substr(7));
      EXPECT_TRUE(state.loads) << "after kill " << kill << ", " << name;
      EXPECT_TRUE(state.titles == TitlesOf(channel, true) || state.titles == TitlesOf(channel, false))
          << "after kill " << kill << ", " << name;
      EXPECT_TRUE(state.keptRead) << "after kill " << kill << ", " << name << " lost its read mark";
      if (isNew) ++fresh;
    }
    return fresh;
  }

  LocalHttpServer server;
  std::atomic<bool> serveNew{false};
  CliDataFolder data;
  std::string channels;
  std::map<std::string, std::string> oldFeeds;
  std::map<std::string, std::string> newFeeds;
};

TEST_F(CrashSafetyTest, ARefreshKilledAtAnyMomentLeavesEveryFileOldOrNewAndEveryReadMark) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  ASSERT_NO_FATAL_FAILURE(LearnNewFeeds());
  std::cout << "[ seed     ] " << kSeed << std::endl;
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> moment(0, 300);

  int kills = 0;
  int finished = 0;
  int feedsFoundNew = 0;
  for (int kill = 1; kill <= kKills && !HasFailure(); ++kill) {
    ++kills;
    CliProcess refresh = data.Start({"refresh"});
    std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
    refresh.Signal(SIGKILL);
    if (refresh.Wait().exitCode == 0) ++finished;
    feedsFoundNew += CheckFolder(kill);
    // Later kills would only meet feeds already new: the old ones come back from time to time.
    if (kill % 5 == 0) {
      for (const auto& [name, bytes] : oldFeeds) WriteFileBytes(data.Path() / name, bytes);
    }
  }
  std::cout << "[ kills    ] " << kills << ", " << finished << " runs ended before the kill, "
            << feedsFoundNew << " feeds found new" << std::endl;

  // Whatever the kills left behind, a whole run goes through and leaves everything readable.
  const CliRun clean = data.Run({"refresh"});
  EXPECT_EQ(clean.exitCode, 0) << clean.err;
  EXPECT_EQ(CheckFolder(kKills + 1), kChannels);
  EXPECT_EQ(TransferLeftovers(data.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tw::test
