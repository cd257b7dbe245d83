// A transfer with a least rate: a slow link that keeps the rate gets its file however long it
// takes, and one that falls below it ends with its own code, keeping what arrived for a resume
// when the options ask for that.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include "DownloadFixture.h"

namespace tw::test {
namespace {

using namespace std::chrono_literals;

class LeastRateTest : public DownloadFixture {
protected:
  // Blocks of that size every tenth of a second, twelve of them.
  void ServeSteadily(const std::string& path, std::size_t block) {
    server_.Routes().Get(path, [block](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("audio/mpeg",
                                            [block](std::size_t offset, httplib::DataSink& sink) {
                                              if (offset >= 12 * block) {
                                                sink.done();
                                                return true;
                                              }
                                              std::this_thread::sleep_for(100ms);
                                              const std::string bytes(block, 'x');
                                              return sink.write(bytes.data(), bytes.size());
                                            });
    });
  }
};

TEST_F(LeastRateTest, ASlowLinkThatKeepsTheRateGetsItsFileAndATrickleEnds) {
  // 5000 bytes a second, and 2000: both far more than the receive time-outs ask.
  ServeSteadily("/steady", 500);
  ServeSteadily("/trickle", 200);
  server_.Start();
  DownloadOptions options = QuickOptions();
  options.leastRate = RateFloor{500ms, 2000};
  options.keepPartialForResume = true;

  const DownloadResult steady = Fetch(server_.Url("/steady"), options);
  EXPECT_TRUE(steady.success);
  EXPECT_EQ(ReadFileBytes(target_).size(), 12u * 500);

  std::filesystem::remove(target_);
  const DownloadResult trickle = Fetch(server_.Url("/trickle"), options);
  EXPECT_FALSE(trickle.success);
  EXPECT_EQ(trickle.errorCode, kDownloadTooSlow);
  EXPECT_FALSE(std::filesystem::exists(target_));
  // Not a limit of the disk: what came is kept for the next attempt.
  EXPECT_GT(ReadFileBytes(PartPath()).size(), 0u);
}

}  // namespace
}  // namespace tw::test
