/*
 * Runs real transfers from local servers into a temporary file and checks the result, the file
 * left on disk and the requests the server logged. A test registers its routes, starts the server,
 * usually writes "old" into the target, and fetches. The old content shows whether the file was
 * replaced, as it must be after a good answer, or kept, as it must be after a failure. Several
 * tests also check that no ".part" file stays behind. An error code is an HTTP status, a libcurl
 * code or one of the downloader's own constants, depending on where the transfer ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "DownloadFixture.h"

namespace tw::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// Several blocks' worth, with no two blocks alike.
std::string LongBody() {
  std::string body;
  // Numbered lines make each stretch of the body different, so a lost, repeated or swapped block
  // shows up in a comparison. At 25000 bytes or more the body needs at least three blocks of
  // 10240.
  for (int i = 0; body.size() < 25000; ++i) body += "line " + std::to_string(i) + "\n";
  return body;
}

class DownloaderTest : public DownloadFixture {};

// The end of a body can be told by its length, by the connection closing or by the last chunk.
// Each way must give the same complete file.
TEST_F(DownloaderTest, WholeAnswerReplacesTheFileWithOrWithoutLength) {
  const std::string body = LongBody();
  Serve("/length", 200, body);
  // The provider keeps its own copy of the body, because server_ belongs to the fixture and
  // outlives this test's locals. It writes everything in its first call, and done() then tells the
  // server that no more follows.
  const auto stream = [body](std::size_t, httplib::DataSink& sink) {
    sink.write(body.data(), body.size());
    sink.done();
    return true;
  };
  server_.Routes().Get("/no-length",
                       [&, stream](const httplib::Request& request, httplib::Response& response) {
                         log_.Add(request);
                         response.set_content_provider("application/octet-stream", stream);
                       });
  server_.Routes().Get("/chunked",
                       [&, stream](const httplib::Request& request, httplib::Response& response) {
                         log_.Add(request);
                         response.set_chunked_content_provider("application/octet-stream", stream);
                       });
  // Only a connection closed after one answer ends a body that has neither length nor chunks.
  server_.Routes().set_keep_alive_max_count(1);
  server_.Start();

  for (const std::string path : {"/length", "/no-length", "/chunked"}) {
    SCOPED_TRACE(path);
    // Each round starts from "old" again. Without this, the second and third paths would pass on
    // the file that the first one left.
    WriteFileBytes(target_, "old");
    const DownloadResult result = Fetch(server_.Url(path));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.errorCode, 0);
    EXPECT_TRUE(Holds(target_, body));
    EXPECT_FALSE(std::filesystem::exists(PartPath()));
    EXPECT_EQ(log_.Header(path, "User-Agent"), "Tidewire/2.0");
    EXPECT_EQ(log_.Header(path, "Accept"), "*/*");
  }
}

TEST_F(DownloaderTest, EmptyAnswerMakesAnEmptyFileInANewFolder) {
  Serve("/empty", 200, "");
  server_.Start();
  // Nothing in this test creates the Channel7 folder, so the fetch can only succeed if the
  // download makes the missing parent folder itself.
  target_ = folder_ / "Channel7" / "Story1.htm";

  EXPECT_TRUE(Fetch(server_.Url("/empty")).success);
  EXPECT_TRUE(std::filesystem::exists(target_));
  EXPECT_EQ(ReadFileBytes(target_), "");
}

TEST_F(DownloaderTest, CompressedAnswersAreDecoded) {
  const std::string plain = ReadFileBytes(DataFile("net/compressed_feed.xml"));
  const std::vector<std::pair<std::string, std::string>> encodings = {
      {"gzip", "net/compressed_feed.xml.gz"}, {"deflate", "net/compressed_feed.xml.deflate"}};
  // The stored bytes are already compressed and are sent as they are. Only the Content-Encoding
  // header tells the client to decode them.
  for (const auto& [encoding, fixture] : encodings) {
    Serve("/" + encoding, 200, ReadFileBytes(DataFile(fixture)), {{"Content-Encoding", encoding}});
  }
  server_.Start();

  // If the expected text were empty, a download that wrote nothing would pass the comparisons
  // below.
  ASSERT_FALSE(plain.empty());
  for (const auto& [encoding, fixture] : encodings) {
    SCOPED_TRACE(encoding);
    EXPECT_TRUE(Fetch(server_.Url("/" + encoding)).success);
    EXPECT_EQ(ReadFileBytes(target_), plain);
    // One Accept-Encoding header may list several encodings, so the check looks for a part of it.
    // A header that was not sent becomes "" and fails the match.
    EXPECT_THAT(log_.Header("/" + encoding, "Accept-Encoding").value_or(""), HasSubstr(encoding));
  }
}

TEST_F(DownloaderTest, ProgressComesInBlocksOfAtMost10240Bytes) {
  const std::string body = LongBody();
  std::string repetitive;
  // 10000 rounds of ten digits give the 100000 bytes that the compressed file must inflate to.
  for (int i = 0; i < 10000; ++i) repetitive += "0123456789";
  Serve("/plain", 200, body);
  // 240 bytes on the wire that inflate to 100000: decompressing hands over more than a block.
  Serve("/inflating", 200, ReadFileBytes(DataFile("net/repetitive_100k.txt.gz")),
        {{"Content-Encoding", "gzip"}});
  server_.Start();

  struct Case {
    std::string path;
    std::string expected;
    std::int64_t total;
  };
  for (const Case& c : {Case{"/plain", body, static_cast<std::int64_t>(body.size())},
                        Case{"/inflating", repetitive, 240}}) {
    SCOPED_TRACE(c.path);
    std::vector<ProgressStep> steps;
    DownloadOptions options = QuickOptions();
    // The vector is new for each case, so the first and last steps checked below belong to one
    // transfer.
    options.progress = [&](DownloadPhase phase, std::int64_t total, std::int64_t done) {
      steps.push_back({phase, total, done});
    };
    ASSERT_TRUE(Fetch(server_.Url(c.path), options).success);
    EXPECT_TRUE(Holds(target_, c.expected));

    // The least a transfer with a body can report is Started, one Block and Finished. The
    // assertion also keeps front() and back() from being called on an empty vector.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.front().phase, DownloadPhase::Started);
    // The total is the length on the wire, while done counts decoded bytes. For "/inflating" the
    // total is 240 and done ends at 100000, so a progress display cannot take done to be at most
    // total.
    EXPECT_EQ(steps.front().total, c.total);
    EXPECT_EQ(steps.front().done, 0);
    EXPECT_EQ(steps.back().phase, DownloadPhase::Finished);
    EXPECT_EQ(steps.back().done, static_cast<std::int64_t>(c.expected.size()));
    // The first and last steps are left out, since they are Started and Finished. Each Block must
    // add something, but at most 10240 bytes: inflated data handed on as one step of 100000 would
    // fail here.
    for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
      EXPECT_EQ(steps[i].phase, DownloadPhase::Block);
      EXPECT_GT(steps[i].done, steps[i - 1].done);
      EXPECT_LE(steps[i].done - steps[i - 1].done, 10240);
    }
  }
}

TEST_F(DownloaderTest, FollowsEveryKindOfRedirect) {
  Serve("/final", 200, "arrived");
  for (const int status : {301, 302, 303, 307, 308}) {
    Redirect("/moved" + std::to_string(status), status, "/final");
  }
  server_.Start();

  for (const int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    // All five redirects end at the same body, so without this reset a status that is not followed
    // would pass on the file of the one before it.
    WriteFileBytes(target_, "old");
    const DownloadResult result = Fetch(server_.Url("/moved" + std::to_string(status)));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(ReadFileBytes(target_), "arrived");
  }
}

// A stored page is decoded by the charset of the answer that gave it, so that answer's type is
// the one reported, redirects or not.
TEST_F(DownloaderTest, GivesTheContentTypeOfTheAnswerThatGaveTheFile) {
  // Serve gives every answer the type application/octet-stream, so this page needs a handler of
  // its own. The byte E9 alone is not valid UTF-8, so such a page can only be read rightly with
  // its charset.
  server_.Routes().Get("/page", [&](const httplib::Request& request, httplib::Response& response) {
    log_.Add(request);
    response.set_content("Caf\xE9", "text/html; charset=ISO-8859-1");
  });
  Redirect("/moved", 302, "/page");
  Serve("/untyped", 200, "body");
  server_.Start();

  EXPECT_EQ(Fetch(server_.Url("/page")).contentType, "text/html; charset=ISO-8859-1");
  // The redirect answer is itself application/octet-stream, because Redirect goes through Serve. A
  // type taken from the first answer would therefore fail here.
  EXPECT_EQ(Fetch(server_.Url("/moved")).contentType, "text/html; charset=ISO-8859-1");
  EXPECT_EQ(Fetch(server_.Url("/untyped")).contentType, "application/octet-stream");
}

// The server answers If-None-Match by its ETag and If-Modified-Since by its date, as servers do.
TEST_F(DownloaderTest, AConditionalRequestIsAnsweredByTheFileOrByNotModified) {
  const std::string etag = "\"abc\"";
  const std::string date = "Wed, 07 Mar 2007 10:00:00 GMT";
  // One handler answers every path. "/bare" stands for a server without validators: it sends none
  // and never answers 304.
  server_.Routes().Get("/(.*)", [&](const httplib::Request& request, httplib::Response& response) {
    log_.Add(request);
    if (request.path != "/bare") {
      response.set_header("ETag", etag);
      response.set_header("Last-Modified", date);
    }
    // Either validator is enough. A header that was not sent reads as an empty string, which
    // equals neither value.
    const bool current = request.get_header_value("If-None-Match") == etag ||
                         request.get_header_value("If-Modified-Since") == date;
    if (request.path != "/bare" && current) {
      response.status = 304;
      return;
    }
    response.set_content("new body", "text/xml");
  });
  server_.Start();
  struct Case {
    const char* what;
    std::string path;
    std::optional<Validators> ifChanged;
    bool notModified;
  };
  const Case cases[] = {
      {"unchanged by its ETag", "/feed", Validators{etag, ""}, true},
      {"unchanged by its date", "/feed", Validators{"", date}, true},
      {"changed", "/feed", Validators{"\"old\"", ""}, false},
      {"nothing kept", "/feed", std::nullopt, false},
      {"a server that ignores validators", "/bare", Validators{etag, date}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The text differs from the server's "new body", so the file shows whether the answer was
    // stored or the kept copy was left alone.
    WriteFileBytes(target_, "kept copy");
    DownloadOptions options = QuickOptions();
    options.ifChanged = c.ifChanged;
    const DownloadResult result = Fetch(server_.Url(c.path), options);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.notModified, c.notModified);
    EXPECT_EQ(ReadFileBytes(target_), c.notModified ? "kept copy" : "new body");
    EXPECT_FALSE(std::filesystem::exists(PartPath()));
    // The handler sets both headers before it decides on 304, so "/feed" must report them whether
    // or not the file changed. "/bare" must report empty ones, not the validators the request was
    // made with.
    const Validators given = c.path == "/bare" ? Validators{} : Validators{etag, date};
    EXPECT_EQ(result.validators, given);
    // The log replaces a path's headers at each request, so a case without an ETag is not misled
    // by the one sent in the case before.
    EXPECT_EQ(log_.Header(c.path, "If-None-Match"), c.ifChanged && !c.ifChanged->etag.empty()
                                                        ? std::optional(c.ifChanged->etag)
                                                        : std::nullopt);
  }
  // A kept validator that would end the header line is never sent.
  DownloadOptions broken = QuickOptions();
  broken.ifChanged = Validators{"\"a\"\r\nX-Injected: 1", ""};
  EXPECT_FALSE(Fetch(server_.Url("/feed"), broken).success);
  EXPECT_FALSE(log_.Header("/feed", "X-Injected").has_value());
}

// Two hops, "/two1" to "/two2" to "/final", are allowed. In the longer chain "/three1" and
// "/three2" use them up, so the 307 from "/three3" is not followed and becomes the error code. Its
// status differs from the two before it, which shows which answer was reported.
TEST_F(DownloaderTest, FollowsTwoRedirectsAndFailsAtTheThird) {
  Serve("/final", 200, "arrived");
  Redirect("/two1", 301, "/two2");
  Redirect("/two2", 302, "/final");
  Redirect("/three1", 301, "/three2");
  Redirect("/three2", 302, "/three3");
  Redirect("/three3", 307, "/final");
  server_.Start();

  EXPECT_TRUE(Fetch(server_.Url("/two1")).success);
  EXPECT_EQ(ReadFileBytes(target_), "arrived");

  WriteFileBytes(target_, "old");
  const DownloadResult result = Fetch(server_.Url("/three1"));
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.errorCode, 307);
  EXPECT_EQ(ReadFileBytes(target_), "old");
  // The one request comes from the first chain. A second would mean that the third redirect had
  // been followed.
  EXPECT_EQ(log_.Count("/final"), 1);
}

TEST_F(DownloaderTest, ResolvesRelativeAndQuotedLocations) {
  struct Case {
    std::string location;
    std::string reached;
  };
  // The locations are resolved against "/a/b/page0" and its siblings, so the base folder is
  // "/a/b/": "../c/final" leads to "/a/c/final" and "sibling" to "/a/b/sibling". Quotes around a
  // location are dropped. The port is read here before Start(), so it has to be known by then.
  const std::vector<Case> cases = {
      {"../c/final", "/a/c/final"},
      {"sibling", "/a/b/sibling"},
      {"/rooted", "/rooted"},
      {"\"/quoted\"", "/quoted"},
      {"//127.0.0.1:" + std::to_string(server_.Port()) + "/no-scheme", "/no-scheme"},
      {"/with space", "/with space"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Redirect("/a/b/page" + std::to_string(i), 302, cases[i].location);
  }
  // Only the six expected paths have a route, so a location resolved wrongly gets a 404 and fails.
  // The answer names its path, which also catches a location that lands on one of the other five.
  server_.Routes().Get(R"(/(a/c/final|a/b/sibling|rooted|quoted|no-scheme|with space))",
                       [this](const httplib::Request& request, httplib::Response& response) {
                         log_.Add(request);
                         response.set_content("reached " + request.path, "text/plain");
                       });
  server_.Start();

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].location);
    EXPECT_TRUE(Fetch(server_.Url("/a/b/page" + std::to_string(i))).success);
    EXPECT_EQ(ReadFileBytes(target_), "reached " + cases[i].reached);
  }
}

// A web address may not redirect to another scheme or to an empty location. The result is then a
// failure with the redirect's own status, unlike an ftp or file address given directly, which
// counts as a success without a fetch.
TEST_F(DownloaderTest, RedirectsAwayFromTheWebFail) {
  const std::vector<std::string> locations = {"ftp://127.0.0.1/feed.xml", "file:///etc/hostname",
                                              "gopher://127.0.0.1/feed", ""};
  for (std::size_t i = 0; i < locations.size(); ++i) {
    Redirect("/away" + std::to_string(i), 302, locations[i]);
  }
  server_.Start();

  for (std::size_t i = 0; i < locations.size(); ++i) {
    SCOPED_TRACE(locations[i]);
    WriteFileBytes(target_, "old");
    const DownloadResult result = Fetch(server_.Url("/away" + std::to_string(i)));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorCode, 302);
    EXPECT_EQ(ReadFileBytes(target_), "old");
  }
}

// A bare space would split the request line, so it has to travel encoded. The server decodes the
// path before it looks for a route, which is why the route is written with the space.
TEST_F(DownloaderTest, AddressesWithSpacesAreEncoded) {
  Serve("/with space", 200, "found");
  server_.Start();

  EXPECT_TRUE(Fetch(server_.Url("/with space")).success);
  EXPECT_EQ(ReadFileBytes(target_), "found");
}

// Each of these answers has a body, so the test also shows that an error page is never stored in
// place of the feed.
TEST_F(DownloaderTest, FailedAnswersKeepTheOldFileAndGiveTheirStatus) {
  for (const int status : {401, 403, 404, 500}) {
    Serve("/status" + std::to_string(status), status, "an error page");
  }
  server_.Start();

  for (const int status : {401, 403, 404, 500}) {
    SCOPED_TRACE(status);
    WriteFileBytes(target_, "old");
    const DownloadResult result = Fetch(server_.Url("/status" + std::to_string(status)));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorCode, status);
    EXPECT_EQ(ReadFileBytes(target_), "old");
    EXPECT_FALSE(std::filesystem::exists(PartPath()));
  }
}

// Answers 200 only to the user "user" with the password "secret".
void ServePrivate(httplib::Server& server, RequestLog& log) {
  server.Get("/private", [&log](const httplib::Request& request, httplib::Response& response) {
    // The request is logged before it is judged, so a test can look at the headers of a refused
    // one too. The log is held by reference and must outlive the server.
    log.Add(request);
    if (request.get_header_value("Authorization") == "Basic dXNlcjpzZWNyZXQ=") {
      response.set_content("private", "text/plain");
    } else {
      response.status = 401;
      // HTTP requires a 401 answer to carry a challenge that names the scheme to use.
      response.set_header("WWW-Authenticate", "Basic realm=\"feeds\"");
    }
  });
}

// The Retry-After text is passed on as it was sent, whether it is seconds or a date, so reading it
// is left to the caller. "/broken" does send the header, but with a 500 it must not be reported.
TEST_F(DownloaderTest, OnlyATooManyRequestsOrUnavailableAnswerSaysWhenToAskAgain) {
  Serve("/busy", 429, "", {{"Retry-After", "120"}});
  Serve("/down", 503, "", {{"Retry-After", "Fri, 15 Mar 2024 14:00:00 GMT"}});
  Serve("/broken", 500, "", {{"Retry-After", "120"}});
  Serve("/silent", 503, "");
  server_.Start();
  struct Case {
    const char* path;
    int status;
    std::optional<std::string> retryAfter;
  };
  const Case cases[] = {
      {"/busy", 429, "120"},
      {"/down", 503, "Fri, 15 Mar 2024 14:00:00 GMT"},
      {"/broken", 500, std::nullopt},
      {"/silent", 503, std::nullopt},
  };
  for (const Case& c : cases) {
    const DownloadResult result = Fetch(server_.Url(c.path));
    EXPECT_EQ(result.errorCode, c.status) << c.path;
    EXPECT_EQ(result.retryAfter, c.retryAfter) << c.path;
  }
}

TEST_F(DownloaderTest, CredentialsAnswerBasicAuthenticationOnlyWhenBothAreGiven) {
  ServePrivate(server_.Routes(), log_);
  server_.Start();

  struct Case {
    std::optional<Credentials> credentials;
    int errorCode;
    bool sent;
  };
  // A user name or password that is empty counts as no credentials, so nothing is sent. A wrong
  // password is sent and refused, which gives the same 401 but leaves an Authorization header in
  // the log.
  const std::vector<Case> cases = {
      {Credentials{u"user", u"secret"}, 0, true},  {std::nullopt, 401, false},
      {Credentials{u"user", u""}, 401, false},     {Credentials{u"", u"secret"}, 401, false},
      {Credentials{u"user", u"wrong"}, 401, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.credentials ? ToNarrow(c.credentials->userName + u":" + c.credentials->password)
                               : "none");
    DownloadOptions options = QuickOptions();
    options.credentials = c.credentials;
    const DownloadResult result = Fetch(server_.Url("/private"), options);
    EXPECT_EQ(result.success, c.errorCode == 0);
    EXPECT_EQ(result.errorCode, c.errorCode);
    EXPECT_EQ(log_.Header("/private", "Authorization").has_value(), c.sent);
  }
}

TEST_F(DownloaderTest, CredentialsGoAlongOnlyWhileSchemeHostAndPortStay) {
  // The log is declared before the server, so it is destroyed after it and the handler's reference
  // stays good.
  RequestLog otherLog;
  LocalHttpServer otherPort;
  ServePrivate(otherPort.Routes(), otherLog);
  otherPort.Start();
  ServePrivate(server_.Routes(), log_);
  Redirect("/same", 302, "/private");
  // 127.0.0.1 and localhost are the same server under two host names.
  Redirect("/other-host", 302, server_.Url("/private", "localhost"));
  Redirect("/other-port", 302, otherPort.Url("/private"));
  server_.Start();
  DownloadOptions options = QuickOptions();
  options.credentials = Credentials{u"user", u"secret"};

  EXPECT_TRUE(Fetch(server_.Url("/same"), options).success);
  EXPECT_EQ(ReadFileBytes(target_), "private");

  const DownloadResult otherHost = Fetch(server_.Url("/other-host"), options);
  EXPECT_EQ(otherHost.errorCode, 401);
  // "/same" has just left an Authorization header in this log entry. Finding none now shows both
  // that the redirected request arrived and that it came without credentials.
  EXPECT_EQ(log_.Header("/private", "Authorization"), std::nullopt);

  const DownloadResult otherPortResult = Fetch(server_.Url("/other-port"), options);
  EXPECT_EQ(otherPortResult.errorCode, 401);
  // Header() gives none for a path that was never asked for as well. The count shows that the
  // request did reach the other server, so the next check means what it says.
  EXPECT_EQ(otherLog.Count("/private"), 1);
  EXPECT_EQ(otherLog.Header("/private", "Authorization"), std::nullopt);
}

TEST_F(DownloaderTest, BodyCutShortKeepsTheOldFile) {
  server_.Routes().Get("/cut", [](const httplib::Request&, httplib::Response& response) {
    // The answer announces 50000 bytes and the connection drops after 20000. The missing 30000 are
    // what the client has to notice.
    response.set_content_provider(50000, "application/octet-stream",
                                  [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    const std::string half(20000, 'x');
                                    sink.write(half.data(), half.size());
                                    return false;  // drops the connection
                                  });
  });
  server_.Start();
  WriteFileBytes(target_, "old");

  const DownloadResult result = Fetch(server_.Url("/cut"));
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.errorCode, 18);  // CURLE_PARTIAL_FILE
  EXPECT_EQ(ReadFileBytes(target_), "old");
  EXPECT_FALSE(std::filesystem::exists(PartPath()));
}

TEST_F(DownloaderTest, SilentServerTimesOut) {
  server_.Routes().Get("/before-headers",
                       [this](const httplib::Request&, httplib::Response& response) {
                         // Ten seconds is well beyond the one second that QuickOptions allows for
                         // receiving, so the client gives up first.
                         server_.Hold(10s);
                         response.set_content("late", "text/plain");
                       });
  server_.Routes().Get("/mid-body", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(10000, "application/octet-stream",
                                  [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // The first call, at offset 0, sends 1000 of the 10000 bytes.
                                    // The next one starts at 1000 and goes silent, so the time-out
                                    // falls in the middle of a body that has begun to arrive.
                                    if (offset > 0) {
                                      server_.Hold(10s);
                                      return false;
                                    }
                                    const std::string start(1000, 'x');
                                    return sink.write(start.data(), start.size());
                                  });
  });
  server_.Start();

  for (const std::string path : {"/before-headers", "/mid-body"}) {
    SCOPED_TRACE(path);
    WriteFileBytes(target_, "old");
    const DownloadResult result = Fetch(server_.Url(path));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorCode, 28);  // CURLE_OPERATION_TIMEDOUT
    EXPECT_EQ(ReadFileBytes(target_), "old");
    EXPECT_FALSE(std::filesystem::exists(PartPath()));
  }
}

TEST_F(DownloaderTest, StopEndsTheTransferWithoutTouchingTheFile) {
  server_.Routes().Get("/endless", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/octet-stream",
                                          [](std::size_t offset, httplib::DataSink& sink) {
                                            // This bounds the test if a stop is ignored:
                                            // 50,000,000 bytes in blocks of 4096 take over 12,200
                                            // calls, or about 24 seconds with the 2 ms pauses.
                                            if (offset > 50'000'000) return false;
                                            std::this_thread::sleep_for(2ms);
                                            const std::string block(4096, 'x');
                                            return sink.write(block.data(), block.size());
                                          });
  });
  server_.Start();
  WriteFileBytes(target_, "old");
  std::atomic<bool> stop = false;
  DownloadOptions options = QuickOptions();
  options.stopRequested = [&stop] { return stop.load(); };
  // The stop is raised by the first block, so the transfer is already under way and has received
  // data when it has to end.
  options.progress = [&stop](DownloadPhase phase, std::int64_t, std::int64_t) {
    if (phase == DownloadPhase::Block) stop = true;
  };

  const DownloadResult result = Fetch(server_.Url("/endless"), options);
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.errorCode, kDownloadStopped);
  EXPECT_EQ(ReadFileBytes(target_), "old");
  EXPECT_FALSE(std::filesystem::exists(PartPath()));
}

TEST_F(DownloaderTest, StopBeforeTheStartAsksNothing) {
  Serve("/feed", 200, "new");
  server_.Start();
  DownloadOptions options = QuickOptions();
  // A stop that already holds must be seen before anything is sent, hence the count of 0 below.
  options.stopRequested = [] { return true; };

  EXPECT_EQ(Fetch(server_.Url("/feed"), options).errorCode, kDownloadStopped);
  EXPECT_EQ(log_.Count("/feed"), 0);
}

TEST_F(DownloaderTest, FailureInsideACallbackEndsTheTransfer) {
  Serve("/feed", 200, LongBody());
  server_.Start();
  WriteFileBytes(target_, "old");
  DownloadOptions options = QuickOptions();
  options.progress = [](DownloadPhase phase, std::int64_t, std::int64_t) {
    // The exception has to come back as an error code. If it left Fetch, the test would fail
    // before it reached its checks.
    if (phase == DownloadPhase::Block) throw std::runtime_error("progress display gone");
  };

  const DownloadResult result = Fetch(server_.Url("/feed"), options);
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.errorCode, kDownloadFailedInside);
  EXPECT_EQ(ReadFileBytes(target_), "old");
  EXPECT_FALSE(std::filesystem::exists(PartPath()));
}

TEST_F(DownloaderTest, UntrustedCertificateFails) {
  LocalHttpServer secure(LocalHttpServer::Kind::HttpsSelfSigned);
  // The handler logs into the fixture's log_, so the count of 0 below shows that the client broke
  // off before it sent its request, not merely that it discarded the answer.
  secure.Routes().Get("/feed",
                      [this](const httplib::Request& request, httplib::Response& response) {
                        log_.Add(request);
                        response.set_content("secret feed", "text/plain");
                      });
  secure.Start();
  WriteFileBytes(target_, "old");

  const DownloadResult result = Fetch(secure.Url("/feed"));
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.errorCode, 60);  // CURLE_PEER_FAILED_VERIFICATION
  EXPECT_EQ(ReadFileBytes(target_), "old");
  EXPECT_EQ(log_.Count("/feed"), 0);
}

TEST_F(DownloaderTest, NoServerGivesTheTransportCode) {
  std::string closed;
  {
    // A server that has started and gone leaves an address on which nothing listens any more. The
    // address is copied out of the block because the server ends with it.
    LocalHttpServer gone;
    gone.Start();
    closed = gone.Url("/feed");
  }
  const DownloadResult result = Fetch(closed);
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.errorCode, 7);  // CURLE_COULDNT_CONNECT
}

// Success here does not mean that the file is new, or even that there is one: these schemes are
// skipped without an error and the target stays as it was. The upper-case "FILE" shows that the
// scheme is recognised in either case.
TEST_F(DownloaderTest, FtpAndFileAddressesFetchNothingAndSucceed) {
  Serve("/feed", 200, "new");
  server_.Start();
  const std::string port = std::to_string(server_.Port());

  for (const std::string& address : std::vector<std::string>{
           "ftp://127.0.0.1:" + port + "/feed", "file:///etc/hostname", "FILE:///etc/hostname"}) {
    SCOPED_TRACE(address);
    WriteFileBytes(target_, "old");
    const DownloadResult result = Fetch(address);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.errorCode, 0);
    EXPECT_EQ(ReadFileBytes(target_), "old");
  }
  // With the target gone, the skipped fetch must not leave an empty file in its place.
  std::filesystem::remove(target_);
  EXPECT_TRUE(Fetch("file:///etc/hostname").success);
  EXPECT_FALSE(std::filesystem::exists(target_));
  EXPECT_EQ(log_.Count("/feed"), 0);
}

}  // namespace
}  // namespace tw::test
