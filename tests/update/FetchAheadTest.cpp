// Fetching feeds ahead of their processing, against servers on 127.0.0.1 reached under two
// host names and on two ports.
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

// How many requests are in flight, in all and by server (the Host header: name and port), and
// the most there ever were.
class Concurrency {
public:
  // Holding each request until this many are in flight (or a moment has passed) makes an overlap
  // show wherever the limits allow one.
  explicit Concurrency(int held = 3) : held_(held) {}

  // Raises the counters and their maxima before waiting, so a request counts even if it waits in
  // vain. The wait gives up the mutex, which lets further requests in; each arrival wakes the held
  // ones to look again. With 3 to be held, two requests wait and the third releases them, while a
  // lone request goes on after 200 ms.
  void Enter(const std::string& host) {
    std::unique_lock lock(mutex_);
    ++total_;
    ++byHost_[host];
    ++arrivals_;
    maxTotal_ = std::max(maxTotal_, total_);
    maxByHost_ = std::max(maxByHost_, byHost_[host]);
    changed_.notify_all();
    changed_.wait_for(lock, 200ms, [this] { return total_ >= held_; });
  }
  // Wakes nobody, because the held requests wait for the total to rise and a departure only lowers
  // it.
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
  const int held_;
  // Mutable so that the const getters can lock it; the server's handlers may still be counting
  // while a test reads.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int total_ = 0;
  // Counts requests since the start and never goes down, unlike `total_`.
  int arrivals_ = 0;
  int maxTotal_ = 0;
  int maxByHost_ = 0;
  std::map<std::string, int> byHost_;
};

class FetchAheadTest : public test::RefreshFixture {
protected:
  void ServeCounted() { ServeCounted(server); }
  // The handler copies the shared pointer when the route is set up. A test that wants other
  // counters must therefore replace `concurrency` before calling this.
  void ServeCounted(test::LocalHttpServer& on) {
    // A handler may still be holding its request when a stopped test ends.
    on.Routes().Get(R"(/f/(\d+))", [concurrency = concurrency](const httplib::Request& request,
                                                               httplib::Response& response) {
      const std::string host = request.get_header_value("Host");
      concurrency->Enter(host);
      response.set_content("feed " + std::string(request.matches[1]), "application/xml");
      // The request is counted out before the response goes over the wire, so the maxima can only
      // be lower than the true overlap, not higher.
      concurrency->Leave(host);
    });
  }

  FeedFetchJob Job(int number, const std::string& host = "127.0.0.1") {
    return JobAt(number, server.Url("/f/" + std::to_string(number), host));
  }
  FeedFetchJob JobAt(int number, const std::string& url) {
    // The file name depends on the number alone, so jobs in one test need different numbers, and a
    // test can work out where a feed's file would lie.
    const std::u16string name = u"Channel" + IntToText(number) + u".xml.ahead";
    FeedFetchJob job{ToWide(url), name, Data(name), {}};
    job.options.settings = QuickSettings();
    // Polled during the transfer, possibly from another thread than the test's, which is why
    // `stop` is atomic.
    job.options.stopRequested = [this] { return stop.load(); };
    return job;
  }

  std::shared_ptr<Concurrency> concurrency = std::make_shared<Concurrency>();
  std::atomic<bool> stop = false;
};

// The transfer layer's own per-host limit counts host and port; so does the fetch-ahead.
TEST_F(FetchAheadTest, TwoPortsOfOneMachineAreTwoServers) {
  // Four is the most that two servers with two transfers each allow. Holding requests for that
  // number makes the full overlap show, and it has to be set before the routes below copy the
  // pointer.
  concurrency = std::make_shared<Concurrency>(4);
  test::LocalHttpServer other;
  ServeCounted();
  ServeCounted(other);
  server.Start();
  other.Start();
  std::vector<std::optional<FeedFetchJob>> jobs;
  for (int number = 1; number <= 8; ++number) {
    const std::string path = "/f/" + std::to_string(number);
    jobs.push_back(JobAt(number, number % 2 == 0 ? other.Url(path) : server.Url(path)));
  }
  {
    // The limits are, in order, the transfers in all, those per server, and how many places may be
    // fetched ahead. The total of 8 is out of reach here, so the maximum of 4 comes from two ports
    // with 2 each; counted by host name alone it would be 2.
    FetchAhead ahead(std::move(jobs), {8, 2, 16}, layout, connection);
    for (std::size_t place = 0; place < 8; ++place) {
      const std::optional<FetchedFeed> fetched = ahead.Take(place);
      ASSERT_TRUE(fetched && fetched->result.success) << place;
    }
  }
  EXPECT_EQ(concurrency->MaxTotal(), 4);
  EXPECT_EQ(concurrency->MaxByHost(), 2);
}

// Transfers handed back share the limits with the feeds, and have all ended once the fetch-ahead
// is gone, even one handed back after the last feed.
TEST_F(FetchAheadTest, TransfersHandedBackRunWithinTheLimitsBeforeTheEnd) {
  ServeCounted();
  server.Start();
  std::vector<std::optional<FeedFetchJob>> jobs;
  for (int number = 1; number <= 4; ++number) jobs.push_back(Job(number));
  std::mutex mutex;
  std::vector<std::string> arrived;
  const auto handBack = [&](FetchAhead& ahead, int number) {
    const FeedFetchJob job = Job(number);
    // The job and number are copied, since the work runs after handBack has returned. The list and
    // its mutex are taken by reference and must outlive `ahead`, so they are declared outside its
    // block.
    ahead.RunLater(job.url, [&, job, number] {
      const FetchedFeed fetched = FetchFeed(job, layout, connection);
      const std::lock_guard lock(mutex);
      arrived.push_back(std::to_string(number) + (fetched.result.success ? " ok" : " failed"));
    });
  };
  {
    FetchAhead ahead(std::move(jobs), {8, 2, 1}, layout, connection);
    for (std::size_t place = 0; place < 4; ++place) {
      ASSERT_TRUE(ahead.Take(place));
      // Numbers from 101 on keep these files apart from those of the feeds 1 to 4.
      handBack(ahead, 101 + static_cast<int>(place));
      ahead.Pass(place);
    }
    // Nothing is taken after this one, so only the end of the block can wait for it.
    handBack(ahead, 105);
  }
  // The transfers end in no fixed order, so the list is sorted before comparing. It needs no lock
  // any more because `ahead` is gone and nothing else writes to it.
  std::sort(arrived.begin(), arrived.end());
  EXPECT_EQ(arrived, (std::vector<std::string>{"101 ok", "102 ok", "103 ok", "104 ok", "105 ok"}));
  EXPECT_EQ(concurrency->MaxByHost(), 2);
  for (int number = 101; number <= 105; ++number) {
    EXPECT_TRUE(fs::exists(Data(u"Channel" + IntToText(number) + u".xml.ahead"))) << number;
  }
}

TEST_F(FetchAheadTest, FetchesInParallelWithinTheLimitsAndHandsTheFeedsOverInOrder) {
  ServeCounted();
  server.Start();
  std::vector<std::optional<FeedFetchJob>> jobs;
  for (int number = 1; number <= 12; ++number) {
    // Both names reach the same server but count as two hosts. With 2 allowed for each, 4 could
    // run at once, so the total limit of 3 is the one that shows.
    jobs.push_back(Job(number, number % 2 == 0 ? "localhost" : "127.0.0.1"));
  }
  // An empty job keeps its place in the order: places 0 to 2 hold feeds 1 to 3, place 3 yields
  // nothing, and from place 4 on the place equals the feed's number.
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
  // With 2 places allowed, only places 0 and 1 may have been requested so far; once place 1 is
  // passed and place 2 taken, places 2 and 3 may follow, which makes 4. The checks are upper
  // bounds because a permitted request may not have arrived yet.
  EXPECT_LE(concurrency->Arrivals(), 2);
  ahead.Pass(1);
  ASSERT_TRUE(ahead.Take(2));
  EXPECT_LE(concurrency->Arrivals(), 4);
}

TEST_F(FetchAheadTest, AStopEndsTheTransfersAndLeavesNoFileBehind) {
  server.Routes().Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/xml",
                                          [this](std::size_t offset, httplib::DataSink& sink) {
                                            // Opened with the first block, so the test stops a
                                            // transfer that is really under way.
                                            if (offset == 0) gate.Open();
                                            // An upper end in case the stop has no effect: blocks
                                            // of 4096 bytes, 2 ms apart, pass 4,000,000 after 977
                                            // blocks, or about two seconds, and the test fails
                                            // instead of hanging.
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
  // Only the address is replaced; the job keeps the file name of channel 1, which the last loop
  // looks for.
  endless.url = ToWide(server.Url("/endless"));
  jobs.push_back(endless);
  for (int number = 2; number <= 4; ++number) jobs.push_back(Job(number));
  {
    FetchAhead ahead(std::move(jobs), {2, 2, 16}, layout, connection);
    gate.Wait();
    stop = true;
    // A stopped feed still gives a result, with the error code for the stop, rather than the empty
    // answer of a place without a job.
    const std::optional<FetchedFeed> fetched = ahead.Take(0);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->result.errorCode, kDownloadStopped);
  }
  // Checked after the block, when `ahead` is gone. Feeds 2 to 4 may have arrived before the stop,
  // but nobody took them, so their files must have been removed as well.
  EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
  for (int number = 1; number <= 4; ++number) {
    EXPECT_FALSE(fs::exists(Data(u"Channel" + IntToText(number) + u".xml.ahead"))) << number;
  }
}

}  // namespace
}  // namespace tw
