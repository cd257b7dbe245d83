/*
 * Fills in the limits of a transfer from the settings its options already carry, so the settings
 * must be set first. Podcasts take a path of their own; the other kinds look up their cap in a
 * table.
 */
#include "TransferLimits.h"

namespace tw {

namespace {

struct KindSizeLimit {
  TransferKind kind;
  std::int64_t DownloadSettings::*limit;
};

constexpr KindSizeLimit kSizeLimits[] = {
    {TransferKind::Feed, &DownloadSettings::feedSizeLimit},
    {TransferKind::Logo, &DownloadSettings::logoSizeLimit},
    {TransferKind::Picture, &DownloadSettings::pictureSizeLimit},
    {TransferKind::Story, &DownloadSettings::storySizeLimit},
};

void LimitPodcast(DownloadOptions& options) {
  const DownloadSettings& settings = options.settings;
  const std::int64_t windowMs = settings.podcastRateWindow.count();
  // The floor is in bytes per window: 100 bytes a second over 1500 ms gives 150. Dividing last
  // keeps the part of a window that is no whole second.
  options.leastRate =
      RateFloor{settings.podcastRateWindow, settings.podcastLeastBytesPerSecond * windowMs / 1000};
  options.keepFree =
      FreeSpaceMargin{settings.podcastFreeSpaceMargin, settings.podcastFreeSpacePercent};
}

}  // namespace

std::optional<std::int64_t> SizeLimitOf(const DownloadSettings& settings, TransferKind kind) {
  for (const KindSizeLimit& known : kSizeLimits) {
    if (known.kind == kind) return settings.*known.limit;
  }
  // A kind without a row in the table has no cap.
  return std::nullopt;
}

void LimitTransfer(DownloadOptions& options, TransferKind kind) {
  if (kind == TransferKind::Podcast) {
    LimitPodcast(options);
    return;
  }
  options.sizeLimit = SizeLimitOf(options.settings, kind);
  options.deadline = options.settings.transferDeadline;
}

}  // namespace tw
