#pragma once

// What a caller hands a transfer and what it gets back.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace tw {

// The connection settings every transfer asks for: the system's own internet access (so no
// proxy of ours) and the time-outs. Tests shorten the time-outs.
struct DownloadSettings {
  std::string userAgent = "Tidewire/2.0";
  std::chrono::milliseconds connectTimeout = std::chrono::seconds(30);
  // How long the server may send nothing at all.
  std::chrono::milliseconds receiveTimeout = std::chrono::seconds(30);
  // Once the answer has begun, each receive time-out must bring at least this many bytes, or the
  // transfer times out too: a server that sends a byte now and then would otherwise hold it for
  // ever. Far below the slowest link a feed or a podcast comes over.
  std::int64_t leastBytesPerTimeout = 1024;
};

// A channel's user name and password, answered to the server's basic authentication. They are
// sent only when both are non-empty, and only to the scheme, host and port of the address asked
// for, never after a redirect elsewhere.
struct Credentials {
  std::u16string userName;
  std::u16string password;
};

// Phase Started comes once the answer is accepted, with the total size when the server gave one
// (else 0); Block after every block written; Finished once the file is closed. Sizes count the
// whole file, so a resumed transfer starts where the kept part ends.
enum class DownloadPhase { Started = 0, Block = 1, Finished = 2 };
using DownloadProgress =
    std::function<void(DownloadPhase phase, std::int64_t total, std::int64_t done)>;

// Looked at between blocks and while the server keeps silent; true ends the transfer.
using StopCheck = std::function<bool()>;

struct DownloadOptions {
  DownloadSettings settings;
  std::optional<Credentials> credentials;
  StopCheck stopRequested;
  DownloadProgress progress;
  // Podcasts keep what arrived of a failed transfer in "<file>.part" and go on from there next
  // time, when the server allows it. Other files start over.
  bool keepPartialForResume = false;
  // The most bytes the file may have; a larger one fails with kDownloadTooLarge, refused when the
  // server announces its size and cut off as soon as it grows past the limit otherwise, so that a
  // server that never stops sending cannot fill the disk. None: no limit.
  std::optional<std::int64_t> sizeLimit;

  bool StopRequested() const { return stopRequested && stopRequested(); }
};

// The error code is 0 on success. A failure carries the final HTTP status when the server
// answered with anything but the file, the transfer layer's own number (libcurl's: 6 a name that
// does not resolve, 7 no connection, 23 the file could not be written, as on a full disk, 28
// time-out, ...) when the transfer itself failed, or one of these:
//   kDownloadStopped       the stop check asked for the end
//   kDownloadFailedInside  a failure raised inside the transfer
//   kDownloadTooLarge      the file would be larger than sizeLimit
inline constexpr int kDownloadStopped = -1;
inline constexpr int kDownloadFailedInside = -2;
inline constexpr int kDownloadTooLarge = -3;

struct DownloadResult {
  DownloadResult() = default;
  DownloadResult(bool success, int errorCode, std::optional<std::string> contentType = std::nullopt)
      : success(success), errorCode(errorCode), contentType(std::move(contentType)) {}

  bool success = false;
  int errorCode = 0;
  // The Content-Type of the answer that gave the file, when it named one; pages need its charset.
  std::optional<std::string> contentType;
};

}  // namespace tw
