#pragma once

// Receives one request's answer from libcurl: accepts or refuses it once its headers are in,
// streams the body into the part file, reports progress, and looks at the stop check, the
// deadline, the receive time-out, the least rates and the free space between blocks, while the
// server keeps silent and while it crawls.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "CurlHandle.h"
#include "DownloadOptions.h"
#include "PartFile.h"
#include "RateWatch.h"

namespace tw {

class TransferSink {
public:
  // Why the sink ended the transfer early.
  enum class Abort {
    None,
    Stopped,
    TimedOut,
    FailedInside,
    FileFailed,
    TooLarge,
    DiskFull,
    NoRoom,
    DeadlinePassed,
    TooSlow,
    Refused,
    ResumeRefused,
    // The server said the copy asked about is current (304): nothing to write.
    NotModified
  };
  using Clock = std::chrono::steady_clock;

  // With a resume offset the request asked for the rest of the kept part file from there. The
  // deadline counts from when the transfer began, before its first request.
  TransferSink(const CurlHandle& request, PartFile& file, const DownloadOptions& options,
               std::uintmax_t resumeFrom, Clock::time_point transferBegan);
  TransferSink(const TransferSink&) = delete;
  TransferSink& operator=(const TransferSink&) = delete;

  // Points the request's callbacks at this sink; false when libcurl refuses one.
  bool Attach();
  Abort AbortReason() const { return abort_; }
  // After the transfer ended normally: puts the file in place. 0, or the error code.
  int Complete();
  // After a failed transfer: keeps the part file for a later resume when the options ask for that
  // and the failure was the network's, else removes it.
  void Abandon();

private:
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* sink);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* sink);
  static int OnTick(void* sink, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  static int OnConnected(void* sink, char*, char*, int, int);

  bool Header(std::string_view line);
  // Whether a body with this status is the file asked for.
  bool Accepts(int status) const;
  std::size_t Write(const char* data, std::size_t size);
  bool WriteBlock(const char* data, std::size_t size);
  bool Tick();
  bool Begin(int status);
  // Whether writing that many more bytes would leave less free space than the options keep.
  bool LeavesTooLittleRoom(std::int64_t bytes) const;
  void CountArrival(std::int64_t bytes);
  bool ResumesWhereAsked() const;
  bool ArrivedWhole() const;
  bool BeyondLimit(std::int64_t size) const;
  void Report(DownloadPhase phase);
  bool Fail(Abort reason);

  const CurlHandle& request_;
  PartFile& file_;
  const DownloadOptions& options_;
  const std::uintmax_t resumeFrom_;
  const Clock::time_point transferBegan_;
  Abort abort_ = Abort::None;
  bool begun_ = false;
  std::int64_t total_ = 0;
  std::int64_t done_ = 0;
  Clock::time_point lastByte_ = Clock::now();
  // In whole receive time-outs: a server that sends a byte now and then.
  RateWatch crawl_;
  // The options' least rate, when they ask for one.
  std::optional<RateWatch> leastRate_;
};

}  // namespace tw
