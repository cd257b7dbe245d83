#pragma once

// What a caller hands a transfer and what it gets back.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace tw {

// Every limit of what the program fetches, named in one place: the connection settings every
// transfer asks for (the system's own internet access, so no proxy of ours, and the time-outs),
// and the caps, deadlines and pauses that keep a hostile or broken server from filling the disk,
// holding a refresh for ever or being asked again and again. Which transfer gets which limit is
// decided in one place too (TransferLimits in the update library). Tests make them small.
struct DownloadSettings {
  std::string userAgent = "Tidewire/2.0";
  std::chrono::milliseconds connectTimeout = std::chrono::seconds(30);
  // How long the server may send nothing at all.
  std::chrono::milliseconds receiveTimeout = std::chrono::seconds(30);
  // Once the answer has begun, each receive time-out must bring at least this many bytes, or the
  // transfer times out too: a server that sends a byte now and then would otherwise hold it for
  // ever. Far below the slowest link a feed or a podcast comes over.
  std::int64_t leastBytesPerTimeout = 1024;

  // The most bytes each kind of file may have on the disk, counted after decompression. No feed,
  // logo, picture or page comes near them; a server that sends without end does.
  std::int64_t feedSizeLimit = std::int64_t{64} * 1024 * 1024;
  std::int64_t logoSizeLimit = std::int64_t{2} * 1024 * 1024;
  std::int64_t pictureSizeLimit = std::int64_t{16} * 1024 * 1024;
  std::int64_t storySizeLimit = std::int64_t{16} * 1024 * 1024;
  // A podcast may be as large as it likes, but may not leave the volume with less free than the
  // larger of these: a full disk fails every later save.
  std::int64_t podcastFreeSpaceMargin = std::int64_t{512} * 1024 * 1024;
  int podcastFreeSpacePercent = 5;

  // A feed, logo, picture or story ends after this in all, however steadily it comes, so that
  // one slow server cannot hold up the channels after it.
  std::chrono::milliseconds transferDeadline = std::chrono::seconds(120);
  // A podcast may take as long as a slow link needs, but ends when it brings less than this on
  // average over a window.
  std::int64_t podcastLeastBytesPerSecond = 4096;
  std::chrono::milliseconds podcastRateWindow = std::chrono::seconds(60);

  // A channel whose refresh failed is due again only after this pause, doubled with each failure
  // in a row up to the channel's own update interval, so that a dead server is not asked at every
  // tick of the update timer.
  std::chrono::seconds firstBackOff = std::chrono::minutes(5);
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

struct RateFloor {
  std::chrono::milliseconds window{0};
  std::int64_t leastBytes = 0;
};

// The larger of the two.
struct FreeSpaceMargin {
  std::int64_t bytes = 0;
  int percentOfVolume = 0;
};

// What a server said of the version of a file it sent, as it wrote it: the ETag and Last-Modified
// of its answer, either of them empty when it gave none. With them a later request can ask
// whether the file changed since.
struct Validators {
  std::string etag;
  std::string lastModified;

  bool Any() const { return !etag.empty() || !lastModified.empty(); }
  friend bool operator==(const Validators&, const Validators&) = default;
};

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
  // The whole transfer, redirects included, ends with kDownloadDeadline after this. None: no end.
  std::optional<std::chrono::milliseconds> deadline;
  // Ends with kDownloadTooSlow when a window from the answer's first line on brings fewer bytes.
  std::optional<RateFloor> leastRate;
  // Ends with kDownloadNoRoom, before the file is begun when the server announces its size, when
  // the volume would keep less free than this.
  std::optional<FreeSpaceMargin> keepFree;
  // The validators of the copy the caller keeps: the request asks whether the file changed since
  // (If-None-Match, If-Modified-Since), and an answer that it did not (304) is a success that
  // leaves the file as it was and writes nothing.
  std::optional<Validators> ifChanged;

  bool StopRequested() const { return stopRequested && stopRequested(); }
  bool PastDeadline(std::chrono::steady_clock::time_point began) const {
    return deadline && std::chrono::steady_clock::now() - began > *deadline;
  }
};

// The error code is 0 on success. A failure carries the final HTTP status when the server
// answered with anything but the file, the transfer layer's own number (libcurl's: 6 a name that
// does not resolve, 7 no connection, 23 the file could not be written, 28 time-out, ...) when the
// transfer itself failed, or one of these; what each says in words is in FailureText of the
// update library:
//   kDownloadStopped       the stop check asked for the end
//   kDownloadFailedInside  a failure raised inside the transfer
//   kDownloadTooLarge      the file would be larger than sizeLimit
//   kDownloadDiskFull      the disk had no room for what arrived
//   kDownloadNoRoom        the file would leave less free space than keepFree
//   kDownloadDeadline      the transfer took longer than its deadline
//   kDownloadTooSlow       the answer came more slowly than leastRate
//   kDownloadServerWaits   not asked: the server asked to be left alone until a time (a refresh
//                          gives it, never the downloader)
inline constexpr int kDownloadStopped = -1;
inline constexpr int kDownloadFailedInside = -2;
inline constexpr int kDownloadTooLarge = -3;
inline constexpr int kDownloadDiskFull = -4;
inline constexpr int kDownloadNoRoom = -5;
inline constexpr int kDownloadDeadline = -6;
inline constexpr int kDownloadTooSlow = -7;
inline constexpr int kDownloadServerWaits = -8;

struct DownloadResult {
  DownloadResult() = default;
  DownloadResult(bool success, int errorCode, std::optional<std::string> contentType = std::nullopt)
      : success(success), errorCode(errorCode), contentType(std::move(contentType)) {}

  bool success = false;
  int errorCode = 0;
  // The Content-Type of the answer that gave the file, when it named one; pages need its charset.
  std::optional<std::string> contentType;
  // With a 429 or 503: the answer's Retry-After, as sent (seconds or a date).
  std::optional<std::string> retryAfter;
  // A success that brought nothing: the server said the copy asked about (ifChanged) is current.
  bool notModified = false;
  // Of the answer that gave the file, or said it did not change.
  Validators validators;
};

}  // namespace tw
