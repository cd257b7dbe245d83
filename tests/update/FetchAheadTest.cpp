// Fetching feeds ahead of their processing, against a server on 127.0.0.1 reached under two
// host names.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FetchAhead.h"
#include "RefreshFixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How many requests are in flight, in all and by host, and the most there ever were.
class Concurrency {
public:
  void Enter(const std::string& host) {
    std::unique_lock lock(mutex_);
    ++total_;
    ++byHost_[host];
    ++arrivals_;
    maxTotal_ = std::max(maxTotal_, total_);
    maxByHost_ = std::max(maxByHost_, byHost_[host]);
    changed_.notify_all();
    // Holding each request until a few are in flight makes an overlap show wherever the limits
    // allow one.
    changed_.wait_for(lock, 200ms, [this] { return total_ >= 3; });
  }
  void Leave(const std::string& host) {
    const std::lock_guard lock(mutex_);
    --total_;
    --byHost_[host];
  }
  int MaxTotal() const {
    const std::lock_guard lock(mutex_);
    return maxTotal_;
  }
  int MaxByHost() const {
    const std::lock_guard lock(mutex_);
    return maxByHost_;
  }
  int Arrivals() const {
    const std::lock_guard lock(mutex_);
    return arrivals_;
  }

private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int total_ = 0;
  int arrivals_ = 0;
  int maxTotal_ = 0;
  int maxByHost_ = 0;
  std::map<std::string, int> byHost_;
};

class FetchAheadTest : public test::RefreshFixture {
protected:
  void ServeCounted() {
    // A handler may still be holding its request when a stopped test ends.
    server.Routes().Get(R"(/f/(\d+))", [concurrency = concurrency](const httplib::Request& request,
                                                                   httplib::Response& response) {
      const std::string host = request.get_header_value("Host");
      concurrency->Enter(host);
      response.set_content("feed " + std::string(request.matches[1]), "application/xml");
      concurrency->Leave(host);
    });
  }

  FeedFetchJob Job(int number, const std::string& host = "127.0.0.1") {
    const std::u16string name = u"Channel" + IntToText(number) + u".xml.ahead";
    FeedFetchJob job{
        ToWide(server.Url("/f/" + std::to_string(number), host)), name, Data(name), {}};
    job.options.settings = QuickSettings();
    job.options.stopRequested = [this] { return stop.load(); };
    return job;
  }

  std::shared_ptr<Concurrency> concurrency = std::make_shared<Concurrency>();
  std::atomic<bool> stop = false;
};

TEST_F(FetchAheadTest, FetchesInParallelWithinTheLimitsAndHandsTheFeedsOverInOrder) {
  ServeCounted();
  server.Start();
  std::vector<std::optional<FeedFetchJob>> jobs;
  for (int number = 1; number <= 12; ++number) {
    jobs.push_back(Job(number, number % 2 == 0 ? "localhost" : "127.0.0.1"));
  }
  jobs.insert(jobs.begin() + 3, std::nullopt);
  std::vector<fs::path> files;
  {
    FetchAhead ahead(std::move(jobs), {3, 2, 16}, layout, connection);
    for (std::size_t place = 0; place < 13; ++place) {
      const std::optional<FetchedFeed> fetched = ahead.Take(place);
      if (place == 3) {
        EXPECT_FALSE(fetched);
        continue;
      }
      ASSERT_TRUE(fetched);
      ASSERT_TRUE(fetched->result.success) << place;
      const int number = static_cast<int>(place < 3 ? place + 1 : place);
      EXPECT_EQ(test::ReadFileBytes(fetched->incoming), "feed " + std::to_string(number));
      files.push_back(fetched->incoming);
    }
  }
  EXPECT_EQ(concurrency->MaxTotal(), 3);
  EXPECT_EQ(concurrency->MaxByHost(), 2);
  // What was taken is the taker's.
  for (const fs::path& file : files) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(FetchAheadTest, FetchesNoFurtherAheadThanAllowed) {
  ServeCounted();
  server.Start();
  std::vector<std::optional<FeedFetchJob>> jobs;
  for (int number = 1; number <= 6; ++number) jobs.push_back(Job(number));
  FetchAhead ahead(std::move(jobs), {8, 8, 2}, layout, connection);

  ASSERT_TRUE(ahead.Take(0));
  EXPECT_LE(concurrency->Arrivals(), 2);
  ahead.Pass(1);
  ASSERT_TRUE(ahead.Take(2));
  EXPECT_LE(concurrency->Arrivals(), 4);
}

TEST_F(FetchAheadTest, AStopEndsTheTransfersAndLeavesNoFileBehind) {
  server.Routes().Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/xml",
                                          [this](std::size_t offset, httplib::DataSink& sink) {
                                            if (offset == 0) gate.Open();
                                            if (offset > 4'000'000) return false;
                                            std::this_thread::sleep_for(2ms);
                                            const std::string block(4096, ' ');
                                            return sink.write(block.data(), block.size());
                                          });
  });
  ServeCounted();
  server.Start();
  std::vector<std::optional<FeedFetchJob>> jobs;
  FeedFetchJob endless = Job(1);
  endless.url = ToWide(server.Url("/endless"));
  jobs.push_back(endless);
  for (int number = 2; number <= 4; ++number) jobs.push_back(Job(number));
  {
    FetchAhead ahead(std::move(jobs), {2, 2, 16}, layout, connection);
    gate.Wait();
    stop = true;
    const std::optional<FetchedFeed> fetched = ahead.Take(0);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->result.errorCode, kDownloadStopped);
  }
  EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
  for (int number = 1; number <= 4; ++number) {
    EXPECT_FALSE(fs::exists(Data(u"Channel" + IntToText(number) + u".xml.ahead"))) << number;
  }
}

}  // namespace
}  // namespace tw
