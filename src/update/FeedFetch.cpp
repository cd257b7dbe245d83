#include "FeedFetch.h"

#include <system_error>
#include <utility>

#include "ChannelFiles.h"
#include "DataFolderDownload.h"

namespace tw {

std::optional<FeedFetchJob> FeedFetchJobOf(const RefreshSnapshot& channel,
                                           std::u16string_view suffix, DownloadOptions options,
                                           StorageLayout& layout) {
  if (!channel.url || channel.url->empty() || channel.passwordUnreadable) return std::nullopt;
  const std::u16string& storedName = channel.storedFeedName;
  const auto stored = ConfinedDataPath(layout, channel.channelId, storedName);
  if (!stored) return std::nullopt;
  std::filesystem::path incoming = *stored;
  incoming += std::u16string(suffix);
  options.sizeLimit = kFeedSizeLimit;
  return FeedFetchJob{*channel.url, storedName + std::u16string(suffix), std::move(incoming),
                      std::move(options)};
}

FetchedFeed FetchFeed(const FeedFetchJob& job, StorageLayout& layout, DataConnection& connection) {
  std::error_code ignored;
  std::filesystem::remove(job.incoming, ignored);
  return {DownloadToDataFolder(job.url, job.incomingName, job.options, layout, connection),
          job.incoming};
}

FetchedFeed FetchImpossible() { return {{false, kDownloadFailedInside}, {}}; }

}  // namespace tw
