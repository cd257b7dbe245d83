// Servers on 127.0.0.1 that fail in the ways real ones do: each transfer ends within a small
// multiple of its time-outs or its deadline, with the code that says what went wrong, and leaves
// no file behind; a refresh that meets the same fault fails the channel, says why in words, and
// keeps what the channel had.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "DataConnection.h"
#include "DownloadOptions.h"
#include "Downloader.h"
#include "FaultServer.h"
#include "LocalHttpServer.h"
#include "RefreshEngine.h"
#include "RefreshFixture.h"
#include "Resources.h"
#include "ScopedEnv.h"
#include "StoredFeed.h"
#include "TempDir.h"
#include "Text.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kTimeout = 2s;
// Beyond the time-outs, so that the faults that they end are ended by them.
constexpr std::chrono::milliseconds kDeadline = 5s;
// Well above the deadline, so that a slow machine passes; well below a transfer that hangs.
constexpr std::chrono::milliseconds kBound = 4 * kTimeout;
// A transfer that hangs is stopped here, so that it fails its case instead of holding up the run.
constexpr std::chrono::milliseconds kGiveUp = 2 * kBound;

// libcurl's numbers.
constexpr int kCouldNotConnect = 7;
constexpr int kTimedOut = 28;
constexpr int kReceiveFailed = 56;
constexpr int kUntrustedCertificate = 60;

enum class Fault {
  ResetMidBody,
  NeverAnswers,
  OneByteASecond,
  TlsHandshakeNeverAnswered,
  RedirectLoop,
  SelfSignedCertificate,
  ConnectionRefused,
  NotFound,
  Trickles,
};

struct FaultCase {
  const char* name;
  Fault fault;
  int errorCode;
  // The answer is accepted and its body begun, so a part file is made and must go again.
  bool bodyBegins;
  // What the channel's error text says after the code.
  std::u16string_view reason;
};

const FaultCase kFaultCases[] = {
    {"ResetMidBody", Fault::ResetMidBody, kReceiveFailed, true, u"the connection was broken"},
    {"NeverAnswers", Fault::NeverAnswers, kTimedOut, false, u"timed out"},
    {"OneByteASecond", Fault::OneByteASecond, kTimedOut, true, u"timed out"},
    {"TlsHandshakeNeverAnswered", Fault::TlsHandshakeNeverAnswered, kTimedOut, false, u"timed out"},
    // Two redirects are followed; the third fails with its status.
    {"RedirectLoop", Fault::RedirectLoop, 302, false, u"the redirect could not be followed"},
    {"SelfSignedCertificate", Fault::SelfSignedCertificate, kUntrustedCertificate, false,
     u"the server's certificate is not trusted"},
    {"ConnectionRefused", Fault::ConnectionRefused, kCouldNotConnect, false, u"could not connect"},
    {"NotFound", Fault::NotFound, 404, false, u"not found"},
    // Steady enough for every time-out; only the deadline ends it.
    {"Trickles", Fault::Trickles, kDownloadDeadline, true, u"timed out after 5 seconds"},
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

std::string CaseName(const testing::TestParamInfo<FaultCase>& info) { return info.param.name; }

// The server of one case, made when the case asks for its address.
class FaultSite {
public:
  std::string Url(Fault fault) {
    switch (fault) {
      case Fault::ResetMidBody:
        return Misbehaving(test::FaultServer::Fault::ResetsMidBody, "http");
      case Fault::NeverAnswers:
        return Misbehaving(test::FaultServer::Fault::NeverAnswers, "http");
      case Fault::OneByteASecond:
        return Misbehaving(test::FaultServer::Fault::OneByteASecond, "http");
      case Fault::Trickles:
        return Misbehaving(test::FaultServer::Fault::Trickles, "http");
      case Fault::TlsHandshakeNeverAnswered:
        return Misbehaving(test::FaultServer::Fault::NeverAnswers, "https");
      case Fault::RedirectLoop:
        return Web(test::LocalHttpServer::Kind::Http, [this](httplib::Server& routes) {
          routes.Get("/feed", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(web_->Url("/feed"), 302);
          });
        });
      case Fault::SelfSignedCertificate:
        return Web(test::LocalHttpServer::Kind::HttpsSelfSigned, [](httplib::Server& routes) {
          routes.Get("/feed", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<rss version=\"2.0\"><channel/></rss>", "application/xml");
          });
        });
      case Fault::ConnectionRefused:
        // Nothing listens on a port just given back.
        return test::FaultServer(test::FaultServer::Fault::NeverAnswers).Url("/feed");
      case Fault::NotFound:
        return Web(test::LocalHttpServer::Kind::Http, [](httplib::Server& routes) {
          routes.Get("/feed", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such feed", "text/plain");
          });
        });
    }
    return {};
  }

private:
  std::string Misbehaving(test::FaultServer::Fault fault, std::string_view scheme) {
    faulty_ = std::make_unique<test::FaultServer>(fault);
    return faulty_->Url("/feed", scheme);
  }
  template <typename Routes>
  std::string Web(test::LocalHttpServer::Kind kind, Routes routes) {
    web_ = std::make_unique<test::LocalHttpServer>(kind);
    routes(web_->Routes());
    web_->Start();
    return web_->Url("/feed");
  }

  std::unique_ptr<test::FaultServer> faulty_;
  std::unique_ptr<test::LocalHttpServer> web_;
};

// Raises the flag once the time has passed, unless it is gone by then.
class Watchdog {
public:
  Watchdog(std::atomic<bool>& flag, std::chrono::milliseconds after)
      : thread_([this, &flag, after] {
          std::unique_lock lock(mutex_);
          if (!gone_.wait_for(lock, after, [this] { return leaving_; })) flag = true;
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      leaving_ = true;
    }
    gone_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

private:
  std::mutex mutex_;
  std::condition_variable gone_;
  bool leaving_ = false;
  std::thread thread_;
};

// Every file below the folder, by its name relative to it.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->is_regular_file()) files.push_back(fs::relative(entry->path(), folder).string());
  }
  return files;
}

class DownloadFaultTest : public testing::TestWithParam<FaultCase> {
protected:
  test::ScopedEnv noProxy_{"no_proxy", "*"};
  test::TempDir folder_;
  AlwaysOnDataConnection connection_;
  FaultSite site_;
};

TEST_P(DownloadFaultTest, EndsInTimeWithItsCodeAndLeavesNoFile) {
  const FaultCase& fault = GetParam();
  DownloadOptions options;
  options.settings.connectTimeout = kTimeout;
  options.settings.receiveTimeout = kTimeout;
  options.deadline = kDeadline;
  std::vector<DownloadPhase> phases;
  options.progress = [&phases](DownloadPhase phase, std::int64_t, std::int64_t) {
    if (phases.empty() || phases.back() != phase) phases.push_back(phase);
  };
  const std::u16string url = ToWide(site_.Url(fault.fault));
  const Clock::time_point start = Clock::now();
  options.stopRequested = [start] { return Clock::now() - start > kGiveUp; };

  const DownloadResult result =
      DownloadToFile(url, folder_ / "TWChannelsData/Channel1.xml", options, connection_);
  const auto took = Clock::now() - start;

  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.errorCode, fault.errorCode);
  EXPECT_LT(took, kBound);
  EXPECT_EQ(FilesBelow(folder_.Path()), std::vector<std::string>{});
  // A progress display shown for the body is hidden again.
  const std::vector<DownloadPhase> shown = {DownloadPhase::Started, DownloadPhase::Block,
                                            DownloadPhase::Finished};
  EXPECT_EQ(phases, fault.bodyBegins ? shown : std::vector<DownloadPhase>{});
}

INSTANTIATE_TEST_SUITE_P(NetworkFaults, DownloadFaultTest, testing::ValuesIn(kFaultCases),
                         CaseName);

// The other side of the crawl rule: a link that is slow, but brings more than the least bytes in
// every time-out, keeps its transfer however long it takes.
TEST(SlowLinkTest, ASlowButSteadyAnswerIsNotCut) {
  constexpr std::size_t kBlock = 600;
  constexpr std::size_t kBlocks = 12;
  test::ScopedEnv noProxy{"no_proxy", "*"};
  test::TempDir folder;
  AlwaysOnDataConnection connection;
  test::LocalHttpServer server;
  server.Routes().Get("/feed", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/octet-stream",
                                          [](std::size_t offset, httplib::DataSink& sink) {
                                            if (offset >= kBlock * kBlocks) {
                                              sink.done();
                                              return true;
                                            }
                                            std::this_thread::sleep_for(250ms);
                                            const std::string block(kBlock, 'x');
                                            return sink.write(block.data(), block.size());
                                          });
  });
  server.Start();
  DownloadOptions options;
  options.settings.receiveTimeout = 1s;
  options.settings.leastBytesPerTimeout = 1024;

  const DownloadResult result =
      DownloadToFile(ToWide(server.Url("/feed")), folder / "feed.xml", options, connection);
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.errorCode, 0);
  EXPECT_EQ(test::ReadFileBytes(folder / "feed.xml").size(), kBlock * kBlocks);
}

class RefreshFaultTableTest : public test::RefreshFixture,
                              public testing::WithParamInterface<FaultCase> {
protected:
  // A channel whose stored feed holds two items, the first of them read.
  ChannelPtr ChannelWithStoredFeed(const std::string& url) {
    ChannelPtr channel = AddChannel(AddCategory(u"News"), 1, "/unused");
    channel->xmlUrl = ToWide(url);
    fs::create_directories(DataFolder());
    fs::copy_file(test::DataFile("net/stored_two_items_first_read.xml"), StoredFeed(1));
    EXPECT_TRUE(ReadStoredFeed(*channel, StoredFeed(1)));
    return channel;
  }

  FaultSite site_;
};

TEST_P(RefreshFaultTableTest, FailsTheChannelInTimeAndKeepsItsFeedAndReadState) {
  const FaultCase& fault = GetParam();
  const ChannelPtr channel = ChannelWithStoredFeed(site_.Url(fault.fault));
  const std::string storedBefore = test::ReadFileBytes(StoredFeed(1));
  RefreshServices services = Services();
  services.settings.transferDeadline = kDeadline;
  RefreshEngine engine(services);

  const Clock::time_point start = Clock::now();
  {
    const Watchdog giveUp(stops.refresh, kGiveUp);
    ASSERT_TRUE(engine.RefreshChannel(channel, false));
  }
  const auto took = Clock::now() - start;

  EXPECT_LT(took, kBound);
  EXPECT_EQ(channel->status, ChannelStatus::Failed);
  EXPECT_TRUE(channel->hasErrors);
  const std::u16string shown = ResourceString(StringId::DownloadFailed) +
                               IntToText(fault.errorCode) + u" (" + std::u16string(fault.reason) +
                               u")@";
  EXPECT_TRUE(channel->errorText && channel->errorText->starts_with(shown))
      << ToNarrow(channel->errorText.value_or(u"(none)"));
  ASSERT_EQ(channel->ItemCount(), 2);
  EXPECT_TRUE(channel->Items()[0]->read);
  EXPECT_FALSE(channel->Items()[1]->read);
  EXPECT_EQ(test::ReadFileBytes(StoredFeed(1)), storedBefore);
  EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
  EXPECT_TRUE(observer.StripsHidden());
  EXPECT_EQ(observer.Lines(1).back(), "done failed");
}

INSTANTIATE_TEST_SUITE_P(NetworkFaults, RefreshFaultTableTest, testing::ValuesIn(kFaultCases),
                         CaseName);

}  // namespace
}  // namespace tw
