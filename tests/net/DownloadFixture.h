#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DataConnection.h"
#include "DownloadOptions.h"
#include "Downloader.h"
#include "LocalHttpServer.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "Text.h"

namespace tw::test {

// What the server saw, by path: how often it was asked and the headers of the last request.
class RequestLog {
public:
  void Add(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[request.path];
    ++entry.count;
    entry.headers = request.headers;
  }
  int Count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(path);
    return found == entries_.end() ? 0 : found->second.count;
  }
  // None when the path was not asked for or the header was not sent.
  std::optional<std::string> Header(const std::string& path, const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(path);
    if (found == entries_.end()) return std::nullopt;
    const auto header = found->second.headers.find(name);
    if (header == found->second.headers.end()) return std::nullopt;
    return header->second;
  }

private:
  struct Entry {
    int count = 0;
    httplib::Headers headers;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

struct ProgressStep {
  DownloadPhase phase;
  std::int64_t total;
  std::int64_t done;
};

// A target file in a temporary folder and a server on 127.0.0.1 that each test fills with its
// routes before Start(). Time-outs are short so that failures come quickly.
class DownloadFixture : public testing::Test {
protected:
  static DownloadOptions QuickOptions() {
    DownloadOptions options;
    options.settings.connectTimeout = std::chrono::seconds(2);
    options.settings.receiveTimeout = std::chrono::seconds(1);
    return options;
  }

  DownloadResult Fetch(const std::string& url, const DownloadOptions& options = QuickOptions()) {
    return DownloadToFile(ToWide(url), target_, options, connection_);
  }

  // Routes a path to a fixed answer and logs every request for it.
  void Serve(const std::string& path, int status, std::string body, httplib::Headers headers = {}) {
    server_.Routes().Get(path, [this, status, body, headers](const httplib::Request& request,
                                                             httplib::Response& response) {
      log_.Add(request);
      response.status = status;
      for (const auto& [name, value] : headers) response.set_header(name, value);
      response.set_content(body, "application/octet-stream");
    });
  }

  void Redirect(const std::string& path, int status, const std::string& location) {
    Serve(path, status, "moved", {{"Location", location}});
  }

  // Compares without printing whole bodies: their sizes and the first byte that differs.
  static testing::AssertionResult Holds(const std::filesystem::path& file,
                                        const std::string& expected) {
    const std::string actual = ReadFileBytes(file);
    if (actual == expected) return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return testing::AssertionFailure() << file << " holds " << actual.size() << " bytes, "
                                       << expected.size() << " expected; they differ at " << at;
  }

  std::filesystem::path PartPath() const {
    std::filesystem::path part = target_;
    part += ".part";
    return part;
  }

  // Whatever the environment says, the test server is reached directly.
  ScopedEnv noProxy_{"no_proxy", "*"};
  TempDir folder_;
  std::filesystem::path target_ = folder_ / "Channel1.xml";
  AlwaysOnDataConnection connection_;
  RequestLog log_;
  // Last, so that it stops before anything its handlers use goes away.
  LocalHttpServer server_;
};

}  // namespace tw::test
