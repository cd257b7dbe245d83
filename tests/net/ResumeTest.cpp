// Podcasts keep what arrived of a broken transfer and ask only for the rest next time.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "DownloadFixture.h"
#include "PartFile.h"

namespace tw::test {
namespace {

// Numbered lines make each stretch of the body distinct, so a piece joined at the wrong offset
// shows up in a comparison. The size is tested before a line is added, so the body ends a little
// above the bound: after "frame 2827" it holds 29998 bytes, one more line is taken, and it ends at
// 30009.
std::string PodcastBody() {
  std::string body;
  for (int i = 0; body.size() < 30000; ++i) body += "frame " + std::to_string(i) + "\n";
  return body;
}

class ResumeTest : public DownloadFixture {
protected:
  // The folder Channel3 is not made here, so a test that plants a part file itself has to create
  // it first.
  ResumeTest() { target_ = folder_ / "Channel3" / "Podcast1.mp3"; }

  // Gives a fresh copy on every call, so a test can add its own callbacks without changing the
  // options of another transfer.
  static DownloadOptions PodcastOptions() {
    DownloadOptions options = QuickOptions();
    options.keepPartialForResume = true;
    return options;
  }

  // What a broken transfer of the address would have kept, with the validator its answer gave.
  void KeepPart(const std::string& bytes, const std::string& url, const std::string& validator) {
    PartFile part(target_, url);
    ASSERT_TRUE(part.Open(false));
    part.Tag(validator);
    ASSERT_TRUE(part.Write(bytes.data(), bytes.size()));
    part.Keep();
  }

  // Constant because the handlers read it while serving a request and the tests compare files
  // against the same bytes.
  const std::string body_ = PodcastBody();
};

TEST_F(ResumeTest, BrokenTransferKeepsThePartAndTheNextOneAsksForTheRest) {
  // Atomic because the handler runs on a thread of the server, not on that of the test.
  std::atomic<int> calls = 0;
  server_.Routes().Get(
      "/podcast", [&](const httplib::Request& request, httplib::Response& response) {
        log_.Add(request);
        // The old value is compared, so the first request sees 0 and gets the broken answer, and
        // later ones get the whole body.
        if (calls++ > 0) {
          // httplib answers a range of this itself, with 206 and Content-Range.
          response.set_content(body_, "audio/mpeg");
          return;
        }
        // The answer announces all 30009 bytes, but the provider sends 12000 and returns false,
        // which makes httplib give up the connection. The client is left with a body shorter than
        // its announced length.
        response.set_content_provider(body_.size(), "audio/mpeg",
                                      [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                        sink.write(body_.data(), 12000);
                                        return false;
                                      });
      });
  server_.Start();

  const DownloadResult broken = Fetch(server_.Url("/podcast"), PodcastOptions());
  EXPECT_FALSE(broken.success);
  EXPECT_EQ(broken.errorCode, 18);
  // A partial file never counts as the podcast.
  EXPECT_FALSE(std::filesystem::exists(target_));
  // The exact length matters, because the next request derives the start of its range from it.
  EXPECT_TRUE(Holds(PartPath(), body_.substr(0, 12000)));

  std::vector<ProgressStep> steps;
  DownloadOptions options = PodcastOptions();
  options.progress = [&](DownloadPhase phase, std::int64_t total, std::int64_t done) {
    steps.push_back({phase, total, done});
  };
  const DownloadResult resumed = Fetch(server_.Url("/podcast"), options);
  EXPECT_TRUE(resumed.success);
  // The kept bytes are 0 to 11999, so the first one missing is 12000. The open end asks for
  // everything after it.
  EXPECT_EQ(log_.Header("/podcast", "Range"), "bytes=12000-");
  EXPECT_TRUE(Holds(target_, body_));
  EXPECT_FALSE(std::filesystem::exists(PartPath()));
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front().phase, DownloadPhase::Started);
  // The resumed answer carries only 18009 bytes. The total must count the kept ones too, 12000 +
  // 18009 = 30009, and progress starts at 12000 instead of falling back to 0.
  EXPECT_EQ(steps.front().total, static_cast<std::int64_t>(body_.size()));
  EXPECT_EQ(steps.front().done, 12000);
  EXPECT_EQ(steps.back().done, static_cast<std::int64_t>(body_.size()));
}

TEST_F(ResumeTest, StoppedTransferKeepsThePart) {
  server_.Routes().Get("/podcast", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(body_, "audio/mpeg");
  });
  server_.Start();
  std::atomic<bool> stop = false;
  DownloadOptions options = PodcastOptions();
  options.stopRequested = [&stop] { return stop.load(); };
  options.progress = [&stop](DownloadPhase phase, std::int64_t, std::int64_t) {
    // Stopping at the first Block and not at Started lets data arrive before the transfer ends,
    // which the check for a non-empty part relies on.
    if (phase == DownloadPhase::Block) stop = true;
  };

  EXPECT_EQ(Fetch(server_.Url("/podcast"), options).errorCode, kDownloadStopped);
  EXPECT_FALSE(std::filesystem::exists(target_));
  // How much arrives before the stop is not fixed, so the part is compared with a beginning of the
  // body of its own length. An empty part would pass that comparison, hence the separate check.
  const std::string kept = ReadFileBytes(PartPath());
  EXPECT_FALSE(kept.empty());
  EXPECT_TRUE(Holds(PartPath(), body_.substr(0, kept.size())));
}

TEST_F(ResumeTest, ServerThatIgnoresTheRangeReplacesThePart) {
  // A chunked answer has no length for httplib to cut a range from: the whole body comes, 200.
  server_.Routes().Get("/podcast",
                       [this](const httplib::Request& request, httplib::Response& response) {
                         log_.Add(request);
                         response.status = 200;
                         response.set_chunked_content_provider(
                             "audio/mpeg", [this](std::size_t, httplib::DataSink& sink) {
                               sink.write(body_.data(), body_.size());
                               sink.done();
                               return true;
                             });
                       });
  server_.Start();
  KeepPart("stale bytes of another file", server_.Url("/podcast"), "");

  EXPECT_TRUE(Fetch(server_.Url("/podcast"), PodcastOptions()).success);
  EXPECT_TRUE(log_.Header("/podcast", "Range").has_value());
  EXPECT_TRUE(Holds(target_, body_));
}

TEST_F(ResumeTest, RefusedRangeStartsOver) {
  struct Case {
    std::string path;
    httplib::Headers refusal;
    int status;
  };
  // A part that is already whole meets 416; a range that starts elsewhere cannot be appended.
  const std::vector<Case> cases = {
      {"/unsatisfiable", {}, 416},
      {"/elsewhere", {{"Content-Range", "bytes 0-9/30000"}}, 206},
  };
  for (const Case& c : cases) {
    server_.Routes().Get(c.path,
                         [this, c](const httplib::Request& request, httplib::Response& response) {
                           log_.Add(request);
                           if (request.has_header("Range")) {
                             response.status = c.status;
                             for (const auto& [name, value] : c.refusal)
                               response.set_header(name, value);
                             response.set_chunked_content_provider(
                                 "audio/mpeg", [this](std::size_t, httplib::DataSink& sink) {
                                   sink.write(body_.data(), 10);
                                   sink.done();
                                   return true;
                                 });
                             return;
                           }
                           response.set_content(body_, "audio/mpeg");
                         });
  }
  server_.Start();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    KeepPart(body_, server_.Url(c.path), "");
    EXPECT_TRUE(Fetch(server_.Url(c.path), PodcastOptions()).success);
    EXPECT_TRUE(Holds(target_, body_));
    EXPECT_EQ(log_.Count(c.path), 2);
  }
}

// A part is the file of the address it was begun for, as its server then had it: another
// address, or a file the server has changed since, starts over from the first byte.
TEST_F(ResumeTest, APartGoesOnOnlyForItsAddressAndOnlyWhileTheServersFileIsTheSame) {
  const std::string current = "\"v2\"";
  server_.Routes().Get("/(.*)", [&](const httplib::Request& request, httplib::Response& response) {
    log_.Add(request);
    response.set_header("ETag", current);
    // httplib answers a range of a body of known length itself; a chunked one comes whole.
    if (!request.has_header("Range") || request.get_header_value("If-Range") == current) {
      response.set_content(body_, "audio/mpeg");
      return;
    }
    response.set_chunked_content_provider("audio/mpeg",
                                          [this](std::size_t, httplib::DataSink& sink) {
                                            sink.write(body_.data(), body_.size());
                                            sink.done();
                                            return true;
                                          });
  });
  server_.Start();
  struct Case {
    const char* what;
    std::string partOf;
    std::string validator;
    bool resumed;
  };
  const Case cases[] = {
      {"same address and file", "/ep2.mp3", current, true},
      {"another address", "/ep1.mp3", current, false},
      {"the file changed on the server", "/ep2.mp3", "\"v1\"", false},
      // A weak validator cannot vouch for the bytes, so the part is not trusted by it.
      {"a weak validator", "/ep2.mp3", "W/\"v2\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Bytes that show a wrong join, where the part is not to be used.
    KeepPart(c.resumed ? body_.substr(0, 12000) : std::string(12000, 'x'), server_.Url(c.partOf),
             c.validator);
    EXPECT_TRUE(Fetch(server_.Url("/ep2.mp3"), PodcastOptions()).success);
    EXPECT_TRUE(Holds(target_, body_));
    if (c.resumed) {
      EXPECT_EQ(log_.Header("/ep2.mp3", "Range"), "bytes=12000-");
    }
    EXPECT_FALSE(std::filesystem::exists(PartPath()));
    std::filesystem::remove(target_);
  }
}

// A broken transfer notes whose part it kept, so the next one asks for the rest of that file.
TEST_F(ResumeTest, ABrokenTransferTagsItsPartWithTheAnswersValidator) {
  server_.Routes().Get(
      "/ep.mp3", [&](const httplib::Request& request, httplib::Response& response) {
        log_.Add(request);
        response.set_header("ETag", "\"e1\"");
        response.set_content_provider(body_.size(), "audio/mpeg",
                                      [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                        sink.write(body_.data(), 12000);
                                        return false;
                                      });
      });
  server_.Start();
  EXPECT_FALSE(Fetch(server_.Url("/ep.mp3"), PodcastOptions()).success);
  const std::optional<ResumePoint> point =
      PartFile(target_, "").ResumePointFor(server_.Url("/ep.mp3"));
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->size, 12000u);
  EXPECT_EQ(point->validator, "\"e1\"");
  EXPECT_FALSE(PartFile(target_, "").ResumePointFor(server_.Url("/other.mp3")).has_value());
}

}  // namespace
}  // namespace tw::test
