#include "FeedFetch.h"

#include <system_error>
#include <utility>

#include "ChannelFiles.h"
#include "DataFolderDownload.h"
#include "StorageNames.h"

namespace tw {

std::u16string StoredFeedNameOf(const Channel& channel) {
  return channel.storedFeedName.value_or(StoredFeedFileName(channel.ID));
}

std::optional<FeedFetchJob> FeedFetchJobOf(const Channel& channel, std::u16string_view suffix,
                                           DownloadOptions options, StorageLayout& layout) {
  if (!channel.xmlUrl || channel.xmlUrl->empty()) return std::nullopt;
  const std::u16string storedName = StoredFeedNameOf(channel);
  const auto stored = ConfinedDataPath(layout, channel.ID, storedName);
  if (!stored) return std::nullopt;
  std::filesystem::path incoming = *stored;
  incoming += std::u16string(suffix);
  options.sizeLimit = kFeedSizeLimit;
  return FeedFetchJob{*channel.xmlUrl, storedName + std::u16string(suffix), std::move(incoming),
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
