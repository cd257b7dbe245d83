#include "FeedFetch.h"

#include <system_error>
#include <utility>

#include "ChannelFiles.h"
#include "DataFolderDownload.h"
#include "TransferLimits.h"

namespace tw {

std::optional<FeedFetchJob> FeedFetchJobOf(const RefreshSnapshot& channel,
                                           std::u16string_view suffix, DownloadOptions options,
                                           StorageLayout& layout, ServerWaits* waits) {
  if (!channel.url || channel.url->empty() || channel.passwordUnreadable) return std::nullopt;
  const std::u16string& storedName = channel.storedFeedName;
  const auto stored = ConfinedDataPath(layout, channel.channelId, storedName);
  if (!stored) return std::nullopt;
  std::filesystem::path incoming = *stored;
  incoming += std::u16string(suffix);
  LimitTransfer(options, TransferKind::Feed);
  return FeedFetchJob{*channel.url, storedName + std::u16string(suffix), std::move(incoming),
                      std::move(options), waits};
}

FetchedFeed FetchFeed(const FeedFetchJob& job, StorageLayout& layout, DataConnection& connection) {
  if (job.waits) {
    const TimeStamp until = job.waits->Until(job.url);
    if (until.IsValid()) return {{false, kDownloadServerWaits}, {}, until};
  }
  std::error_code ignored;
  std::filesystem::remove(job.incoming, ignored);
  FetchedFeed fetched{
      DownloadToDataFolder(job.url, job.incomingName, job.options, layout, connection),
      job.incoming,
      {}};
  const std::optional<std::string>& retryAfter = fetched.result.retryAfter;
  if (retryAfter) fetched.serverRetryTime = RetryAfterTime(*retryAfter);
  if (job.waits) job.waits->Wait(job.url, fetched.serverRetryTime);
  return fetched;
}

FetchedFeed FetchImpossible() { return {{false, kDownloadFailedInside}, {}, {}}; }

}  // namespace tw
