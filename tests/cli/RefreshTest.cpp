// "refresh" against a server of the test's own on 127.0.0.1, run as a script or a person at a
// terminal runs it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "CliDataFolder.h"
#include "LocalHttpServer.h"
#include "RunCli.h"
#include "StorageNames.h"
#include "TempDir.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Subscription {
  std::string title;
  std::string url;
  // More attributes of the channel's outline.
  std::string attributes;
};

// A channels file with the channels in one category, in this order, with IDs from 1.
std::string ChannelsFileOf(const std::vector<Subscription>& channels) {
  std::string outlines;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    outlines += "<outline ID=\"" + std::to_string(i + 1) + "\" text=\"" + channels[i].title +
                "\" xmlUrl=\"" + channels[i].url + "\" " + channels[i].attributes + "/>";
  }
  return "<?xml version=\"1.0\"?>\n<opml version=\"1.0\"><head><options><channels nextID=\"" +
         std::to_string(channels.size() + 1) +
         "\"/></options></head><body><outline text=\"News\">" + outlines +
         "</outline></body></opml>\n";
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1) {
    parts.push_back(text.substr(from, at - from));
  }
  parts.push_back(text.substr(from));
  return parts;
}

// The fields of the channel's line of "list"; none when it has no line.
std::vector<std::string> ListedFields(const std::string& listing, int id) {
  for (const std::string& line : Split(listing, '\n')) {
    std::vector<std::string> fields = Split(line, '\t');
    if (fields.front() == std::to_string(id)) return fields;
  }
  return {};
}

bool WaitFor(const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + 30s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Files that a transfer leaves while it runs, and a finished one never does.
std::vector<fs::path> TransferLeftovers(const fs::path& folder) {
  std::vector<fs::path> leftovers;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".part") || name.ends_with(".ahead") || name.ends_with(".new")) {
      leftovers.push_back(entry.path());
    }
  }
  return leftovers;
}

class RefreshTest : public testing::Test {
protected:
  RefreshTest() {
    const std::string feed = ReadFileBytes(DataFile("cli/rss2_two_items.xml"));
    server.Routes().Get("/good.xml", [this, feed](const httplib::Request&, httplib::Response& r) {
      ++goodRequests;
      r.set_content(feed, "application/rss+xml");
    });
    server.Routes().Get("/missing.xml", [this](const httplib::Request&, httplib::Response& r) {
      ++missingRequests;
      r.status = 404;
    });
    server.Routes().Get("/with-story.xml", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(
          "<rss version=\"2.0\"><channel><title>Stories</title><item><title>One</title>"
          "<link>" +
              server.Url("/story.html") + "</link></item></channel></rss>",
          "application/rss+xml");
    });
    server.Routes().Get("/story.html", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(std::string(50000, 's'), "text/html");
    });
    // Its logo is not there: the server answers 404 for it.
    server.Routes().Get("/with-logo.xml", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content("<rss version=\"2.0\"><channel><title>Logo</title><image><url>" +
                        server.Url("/logo.png") +
                        "</url></image><item><title>One</title></item></channel></rss>",
                    "application/rss+xml");
    });
  }

  void Subscribe(const std::vector<Subscription>& channels) const {
    WriteFileBytes(data.ChannelsFile(), ChannelsFileOf(channels));
  }

  LocalHttpServer server;
  std::atomic<int> goodRequests{0};
  std::atomic<int> missingRequests{0};
  CliDataFolder data;
};

TEST_F(RefreshTest, AFailedChannelFailsTheRunAndBothChannelsShowHowTheyEnded) {
  // The server answers 404 for every address it has no route for.
  Subscribe(
      {{"Good", server.Url("/good.xml"), ""},
       {"Missing", server.Url("/missing.xml"), "userName=\"reader\" password=\"plain-secret\""}});
  server.Start();

  const CliRun run = data.Run({"refresh"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Refreshed 2 channels, 1 failed\n");
  EXPECT_NE(run.err.find("Good: refreshed, 2 items (2 new)\n"), std::string::npos) << run.err;
  EXPECT_NE(
      run.err.find("Missing: failed: Failed to download the channel; Error code: 404 (not found)@"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("plain-secret"), std::string::npos);

  const CliRun list = data.List();
  const std::vector<std::string> good = ListedFields(list.out, 1);
  const std::vector<std::string> missing = ListedFields(list.out, 2);
  ASSERT_EQ(good.size(), 8u) << list.out;
  ASSERT_EQ(missing.size(), 8u) << list.out;
  // New items, items, status.
  EXPECT_EQ(std::vector<std::string>(good.begin() + 3, good.begin() + 6),
            (std::vector<std::string>{"2", "2", "0"}));
  EXPECT_EQ(good[7], "");
  EXPECT_EQ(std::vector<std::string>(missing.begin() + 3, missing.begin() + 6),
            (std::vector<std::string>{"0", "0", "2"}));
  EXPECT_TRUE(
      missing[7].starts_with("Failed to download the channel; Error code: 404 (not found)@"))
      << missing[7];
}

// A failed refresh leaves the channel's update time as it was, so it stays due by its interval,
// but it backs the channel off: --due passes it over until the back-off has passed, as the timer
// does, while a refresh without --due tries it at once. The back-off is kept in the channels file.
TEST_F(RefreshTest, DueRefreshesOnlyTheChannelsWhoseIntervalAndBackOffHaveRunOut) {
  Subscribe({{"Good", server.Url("/good.xml"), ""}, {"Missing", server.Url("/missing.xml"), ""}});
  server.Start();
  ASSERT_EQ(data.Run({"refresh"}).exitCode, 1);
  ASSERT_EQ(goodRequests, 1);
  ASSERT_EQ(missingRequests, 1);
  EXPECT_NE(data.ChannelsBytes().find("tw_failuresInRow=\"1\""), std::string::npos);

  const CliRun backingOff = data.Run({"refresh", "--due"});
  EXPECT_EQ(backingOff.exitCode, 0);
  EXPECT_EQ(backingOff.out, "Refreshed 0 channels, 0 failed\n");
  EXPECT_EQ(missingRequests, 1);

  // Once the back-off has passed the channel is due again, and its next failure doubles it.
  const std::regex retryTime("tw_retryTime=\"[^\"]*\"");
  WriteFileBytes(data.ChannelsFile(),
                 std::regex_replace(data.ChannelsBytes(), retryTime,
                                    "tw_retryTime=\"Wed, 07 Mar 2007 10:00:00 GMT\""));
  const CliRun due = data.Run({"refresh", "--due"});
  EXPECT_EQ(due.exitCode, 1);
  EXPECT_EQ(due.out, "Refreshed 1 channels, 1 failed\n");
  EXPECT_EQ(due.err.find("Good"), std::string::npos) << due.err;
  EXPECT_EQ(goodRequests, 1);
  EXPECT_EQ(missingRequests, 2);
  EXPECT_NE(data.ChannelsBytes().find("tw_failuresInRow=\"2\""), std::string::npos);

  // Asked for by hand, every channel is tried at once.
  EXPECT_EQ(data.Run({"refresh"}).exitCode, 1);
  EXPECT_EQ(missingRequests, 3);

  Subscribe({{"Good", server.Url("/good.xml"), ""}});
  ASSERT_EQ(data.Run({"refresh"}).exitCode, 0);
  const CliRun nothingDue = data.Run({"refresh", "--due"});
  EXPECT_EQ(nothingDue.exitCode, 0);
  EXPECT_EQ(nothingDue.out, "Refreshed 0 channels, 0 failed\n");
  EXPECT_EQ(goodRequests, 3);
}

// A disk that is full where the first channel's feed goes: that channel fails with the reason in
// words, nothing of its transfer stays behind, the run goes on with the next channel, and it
// exits 1. The part file the fetch writes is a link to /dev/full, a real device that fails every
// write for lack of space.
TEST_F(RefreshTest, AChannelWhoseFeedFindsTheDiskFullFailsAndTheRunGoesOn) {
  Subscribe({{"Full", server.Url("/good.xml"), ""}, {"Good", server.Url("/good.xml"), ""}});
  server.Start();
  fs::create_symlink("/dev/full", data.Path() / "Channel1.xml.ahead.part");

  const CliRun run = data.Run({"refresh"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Refreshed 2 channels, 1 failed\n");
  EXPECT_NE(run.err.find(
                "Full: failed: Failed to download the channel; Error code: -4 (the disk is full)@"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Good: refreshed, 2 items (2 new)\n"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(fs::symlink_status(data.Path() / "Channel1.xml.ahead.part")));
  EXPECT_EQ(TransferLeftovers(data.Path()), std::vector<fs::path>{});

  // With room again the channel comes.
  EXPECT_EQ(data.Run({"refresh"}).exitCode, 0);
}

// A story that finds the disk full costs its channel nothing else, but the line says why and the
// run exits 1.
TEST_F(RefreshTest, AStoryThatFindsTheDiskFullIsToldAndFailsTheRun) {
  Subscribe({{"Stories", server.Url("/with-story.xml"), "tw_dwnldStories=\"yes\""}});
  server.Start();
  fs::create_directories(data.Path() / "Channel1");
  const fs::path part =
      data.Path() / (ToNarrow(StoryFileName(1, ToWide(server.Url("/story.html")))) + ".part");
  fs::create_symlink("/dev/full", part);

  const CliRun run = data.Run({"refresh"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Refreshed 1 channels, 0 failed\n");
  EXPECT_NE(run.err.find("Stories: refreshed, 1 items (1 new); Failed to download a story; Error "
                         "code: -4 (the disk is full)\n"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
  EXPECT_EQ(TransferLeftovers(data.Path()), std::vector<fs::path>{});
}

// A logo that does not come costs its channel nothing: the channel's line says it refreshed, a line
// of the logo's own says why it did not come, the run succeeds, and the channel keeps the text.
TEST_F(RefreshTest, ALogoThatDoesNotComeIsToldOnALineOfItsOwn) {
  Subscribe({{"Logo", server.Url("/with-logo.xml"), ""}});
  server.Start();

  const CliRun run = data.Run({"refresh"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "Refreshed 1 channels, 0 failed\n");
  const std::string logoFailed =
      "Failed to download the channel's logo; Error code: 404 (not found)@";
  EXPECT_NE(run.err.find("Logo: refreshed, 1 items (1 new)\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Logo: " + logoFailed), std::string::npos) << run.err;
  const std::vector<std::string> logo = ListedFields(data.Run({"list"}).out, 1);
  ASSERT_EQ(logo.size(), 8u);
  EXPECT_TRUE(logo[7].starts_with(logoFailed)) << logo[7];
}

TEST_F(RefreshTest, AStoreWithoutChannelsIsLeftAsItIs) {
  const CliRun run = data.Run({"refresh"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "Refreshed 0 channels, 0 failed\n");
  EXPECT_TRUE(fs::is_empty(data.Path()));
}

// The second channel's feed never ends by itself, so only the signal ends its transfer.
class InterruptedRefreshTest : public RefreshTest, public testing::WithParamInterface<int> {
protected:
  InterruptedRefreshTest() {
    server.Routes().Get("/slow.xml", [this](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider("application/rss+xml",
                                     [this](std::size_t offset, httplib::DataSink& sink) {
                                       slowStarted = true;
                                       if (offset > 8'000'000) return false;
                                       std::this_thread::sleep_for(10ms);
                                       const std::string block(4096, ' ');
                                       return sink.write(block.data(), block.size());
                                     });
    });
  }

  std::atomic<bool> slowStarted{false};
};

TEST_P(InterruptedRefreshTest, StopsTheTransferSavesTheStoreAndExitsWith130) {
  Subscribe({{"Good", server.Url("/good.xml"), ""}, {"Slow", server.Url("/slow.xml"), ""}});
  server.Start();
  CliProcess refresh = data.Start({"refresh"});
  ASSERT_TRUE(WaitFor([&] {
    return slowStarted && refresh.ErrorSoFar().find("Good: refreshed") != std::string::npos;
  }));

  // Meanwhile the data folder is the refresh's.
  const CliRun list = data.List();
  EXPECT_EQ(list.exitCode, 2);
  EXPECT_EQ(list.out, "");
  EXPECT_EQ(list.err, "tidewire-cli: the data folder '" + data.Path().string() +
                          "' is in use by another Tidewire program\n");

  refresh.Signal(GetParam());
  const CliRun run = refresh.Wait();
  EXPECT_EQ(run.exitCode, 130);
  EXPECT_EQ(run.out, "Refreshed 1 channels, 0 failed\n");
  EXPECT_NE(run.err.find("Slow: stopped\n"), std::string::npos) << run.err;
  EXPECT_EQ(TransferLeftovers(data.Path()), std::vector<fs::path>{});

  // What was refreshed before the stop is saved; the stopped channel is not marked failed.
  const CliRun after = data.List();
  const std::vector<std::string> good = ListedFields(after.out, 1);
  const std::vector<std::string> slow = ListedFields(after.out, 2);
  ASSERT_EQ(good.size(), 8u) << after.out;
  ASSERT_EQ(slow.size(), 8u) << after.out;
  EXPECT_EQ(good[4], "2");
  EXPECT_EQ(std::vector<std::string>(slow.begin() + 4, slow.end()),
            (std::vector<std::string>{"0", "0", server.Url("/slow.xml"), ""}));
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRefreshTest, testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) {
                           return std::string(info.param == SIGINT ? "Sigint" : "Sigterm");
                         });

// A pseudo-terminal of the given width; what the program writes to it is collected until the
// test's end of it is closed.
class Terminal {
public:
  explicit Terminal(unsigned short columns) {
    main_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (main_ < 0 || ::grantpt(main_) != 0 || ::unlockpt(main_) != 0) return;
    side_ = ::open(::ptsname(main_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const winsize size = {24, columns, 0, 0};
    ::ioctl(side_, TIOCSWINSZ, &size);
    reader_ = std::thread([this] {
      char buffer[4096];
      for (ssize_t got; (got = ::read(main_, buffer, sizeof buffer)) > 0;)
        text_.append(buffer, got);
    });
  }
  ~Terminal() {
    CloseSide();
    if (reader_.joinable()) reader_.join();
    if (main_ >= 0) ::close(main_);
  }

  int Side() const { return side_; }
  // Once the program has ended: closing the last end of the program's side ends the reading.
  std::string Text() {
    CloseSide();
    if (reader_.joinable()) reader_.join();
    return text_;
  }

private:
  void CloseSide() {
    if (side_ >= 0) ::close(side_);
    side_ = -1;
  }

  int main_ = -1;
  int side_ = -1;
  std::thread reader_;
  std::string text_;
};

std::vector<std::string> SplitAtLineStarts(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c != '\r' && c != '\n') {
      line += c;
    } else if (!line.empty()) {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Lines that fill the width exactly overwrite each other in place, and never wrap.
TEST_F(RefreshTest, OnATerminalEachChannelHasOneLineThatFollowsItsStepsWithinTheWidth) {
  Subscribe({{"Gazette", server.Url("/good.xml"), ""}});
  server.Start();
  Terminal terminal(40);
  ASSERT_GE(terminal.Side(), 0);
  CliProcess refresh = data.Start({"refresh"}, terminal.Side());
  const CliRun run = refresh.Wait();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "Refreshed 1 channels, 0 failed\n");

  const std::string shown = terminal.Text();
  const std::vector<std::string> lines = SplitAtLineStarts(shown);
  ASSERT_GE(lines.size(), 3u) << shown;
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 39u) << '"' << line << '"';
  EXPECT_EQ(lines.front(), "[          ] Gazette: downloading chann");
  EXPECT_EQ(lines.back(), "Gazette: refreshed, 2 items (2 new)    ");
  // One line per channel: the line ends only when the channel does.
  EXPECT_EQ(shown.find('\n'), shown.size() - 1) << shown;
}

}  // namespace
}  // namespace tw::test
