// A transfer with a size limit: refused when the server announces more, cut off once the body
// grows past it, and in either case the file already there stays as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DownloadFixture.h"

namespace tw::test {
namespace {

class SizeLimitTest : public DownloadFixture {
protected:
  // Without a length, so that only the bytes as they come tell the size.
  void ServeStream(const std::string& path, std::string body) {
    server_.Routes().Get(path, [body](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(
          "application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= body.size()) {
              sink.done();
              return true;
            }
            return sink.write(body.data() + offset, body.size() - offset);
          });
    });
  }
  // Sends blocks for as long as anyone takes them, up to a bound that only a transfer without a
  // limit reaches. Of a type the server does not compress, which would hold the blocks back.
  void ServeEndless(const std::string& path, std::size_t bound) {
    server_.Routes().Get(path, [bound](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/octet-stream",
                                            [bound](std::size_t offset, httplib::DataSink& sink) {
                                              if (offset > bound) return false;
                                              const std::string block(65536, ' ');
                                              return sink.write(block.data(), block.size());
                                            });
    });
  }
};

TEST_F(SizeLimitTest, AFileBeyondTheLimitFailsAndLeavesTheOldFile) {
  const std::string body(5000, 'x');
  std::string plain;
  while (plain.size() < 100000) plain += "0123456789";
  const std::string packed = ReadFileBytes(DataFile("net/repetitive_100k.txt.gz"));
  ASSERT_LT(packed.size(), 1000u);
  Serve("/announced", 200, body);
  ServeStream("/streamed", body);
  Serve("/packed", 200, packed, {{"Content-Encoding", "gzip"}});
  ServeEndless("/endless", 10'000'000);
  server_.Start();

  struct Case {
    const char* path;
    std::int64_t limit;
    int errorCode;
  };
  const auto size = [](const std::string& text) { return static_cast<std::int64_t>(text.size()); };
  const Case cases[] = {
      {"/announced", size(body) - 1, kDownloadTooLarge},
      {"/announced", size(body), 0},
      {"/streamed", size(body) - 1, kDownloadTooLarge},
      {"/streamed", size(body), 0},
      // What counts is what reaches the disk: the unpacked bytes.
      {"/packed", size(plain) - 1, kDownloadTooLarge},
      {"/packed", size(plain), 0},
      {"/endless", 1'000'000, kDownloadTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " limited to " + std::to_string(c.limit));
    WriteFileBytes(target_, "old");
    DownloadOptions options = QuickOptions();
    options.sizeLimit = c.limit;
    std::int64_t written = 0;
    options.progress = [&](DownloadPhase, std::int64_t, std::int64_t done) { written = done; };
    const DownloadResult result = Fetch(server_.Url(c.path), options);
    EXPECT_EQ(result.success, c.errorCode == 0);
    EXPECT_EQ(result.errorCode, c.errorCode);
    EXPECT_LE(written, c.limit);
    if (c.errorCode == 0) {
      EXPECT_EQ(ReadFileBytes(target_), c.path == std::string("/packed") ? plain : body);
    } else {
      EXPECT_EQ(ReadFileBytes(target_), "old");
    }
    EXPECT_FALSE(std::filesystem::exists(PartPath()));
  }
  // Announced as too large, nothing is begun: no progress shows and no part file is made.
  DownloadOptions options = QuickOptions();
  options.sizeLimit = 10;
  bool begun = false;
  options.progress = [&](DownloadPhase, std::int64_t, std::int64_t) { begun = true; };
  EXPECT_EQ(Fetch(server_.Url("/announced"), options).errorCode, kDownloadTooLarge);
  EXPECT_FALSE(begun);
}

}  // namespace
}  // namespace tw::test
