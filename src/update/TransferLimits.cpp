#include "TransferLimits.h"

namespace tw {

namespace {

std::int64_t SizeLimitOf(const DownloadSettings& settings, TransferKind kind) {
  switch (kind) {
    case TransferKind::Feed:
      return settings.feedSizeLimit;
    case TransferKind::Logo:
      return settings.logoSizeLimit;
    case TransferKind::Picture:
      return settings.pictureSizeLimit;
    case TransferKind::Story:
    case TransferKind::Podcast:
      break;
  }
  return settings.storySizeLimit;
}

void LimitPodcast(DownloadOptions& options) {
  const DownloadSettings& settings = options.settings;
  const std::int64_t windowMs = settings.podcastRateWindow.count();
  options.leastRate =
      RateFloor{settings.podcastRateWindow, settings.podcastLeastBytesPerSecond * windowMs / 1000};
  options.keepFree =
      FreeSpaceMargin{settings.podcastFreeSpaceMargin, settings.podcastFreeSpacePercent};
}

}  // namespace

void LimitTransfer(DownloadOptions& options, TransferKind kind) {
  if (kind == TransferKind::Podcast) {
    LimitPodcast(options);
    return;
  }
  options.sizeLimit = SizeLimitOf(options.settings, kind);
  options.deadline = options.settings.transferDeadline;
}

}  // namespace tw
