/*
 * Downloads a channel's feed into a file beside the stored one, so that the stored feed stays
 * untouched until the caller has read the new copy. FeedFetchJobOf gathers what the transfer needs
 * from the snapshot, and FetchFeed then works from that job alone, asking only for what changed
 * since the kept validators. KeepFeedValidators comes last, once the stored feed is settled.
 */
#include "FeedFetch.h"

#include <system_error>
#include <utility>

#include "ChannelFiles.h"
#include "DataFolderDownload.h"
#include "KeptValidators.h"
#include "StorageNames.h"
#include "TransferLimits.h"

namespace tw {

namespace {

// A step turned on must see the whole feed once, so the steps are part of what a kept copy was
// made with.
std::u16string MadeWith(const RefreshSnapshot& channel) {
  // One digit for each step in this fixed order: pictures shown and podcasts downloaded, but
  // nothing else, gives 1001. Another order would make validators already kept fail to match.
  std::u16string steps;
  for (const bool step : {channel.showEmbedImages, channel.dwnldEmbedImages, channel.dwnldStories,
                          channel.dwnldPodcasts}) {
    steps += step ? u'1' : u'0';
  }
  return steps;
}

}  // namespace

void KeepFeedValidators(const RefreshSnapshot& channel, const Validators& validators,
                        StorageLayout& layout) {
  const auto keptIn = layout.DataPath(FeedValidatorsFileName(channel.channelId));
  if (keptIn && channel.url) KeepValidators(*keptIn, *channel.url, MadeWith(channel), validators);
}

std::optional<FeedFetchJob> FeedFetchJobOf(const RefreshSnapshot& channel,
                                           std::u16string_view suffix, DownloadOptions options,
                                           StorageLayout& layout, ServerWaits* waits) {
  if (!channel.url || channel.url->empty() || channel.passwordUnreadable) return std::nullopt;
  const std::u16string& storedName = channel.storedFeedName;
  const auto stored = ConfinedDataPath(layout, channel.channelId, storedName);
  if (!stored) return std::nullopt;
  std::filesystem::path incoming = *stored;
  // The same suffix goes on the path here and on the relative name below, so both mean one file.
  incoming += std::u16string(suffix);
  LimitTransfer(options, TransferKind::Feed);
  return FeedFetchJob{*channel.url,
                      storedName + std::u16string(suffix),
                      std::move(incoming),
                      std::move(options),
                      *stored,
                      layout.DataPath(FeedValidatorsFileName(channel.channelId)),
                      MadeWith(channel),
                      waits};
}

FetchedFeed FetchFeed(const FeedFetchJob& job, StorageLayout& layout, DataConnection& connection) {
  if (job.waits) {
    const TimeStamp until = job.waits->Until(job.url);
    // The server is not contacted, and the empty incoming path tells the caller that there is no
    // file to remove.
    if (until.IsValid()) return {{false, kDownloadServerWaits}, {}, until};
  }
  std::error_code ignored;
  // ChannelRefresh takes a file at this path as the copy just fetched, so one left from before
  // must go first.
  std::filesystem::remove(job.incoming, ignored);
  // The validators kept for the stored feed, when it is there and was made from this address with
  // the offline steps the channel has now.
  DownloadOptions options = job.options;
  if (job.keptIn) {
    options.ifChanged = KeptValidatorsFor(job.stored, *job.keptIn, job.url, job.madeWith);
  }
  FetchedFeed fetched{DownloadToDataFolder(job.url, job.incomingName, options, layout, connection),
                      job.incoming,
                      {}};
  const std::optional<std::string>& retryAfter = fetched.result.retryAfter;
  if (retryAfter) fetched.serverRetryTime = RetryAfterTime(*retryAfter);
  if (job.waits) job.waits->Wait(job.url, fetched.serverRetryTime);
  return fetched;
}

FetchedFeed FetchImpossible() { return {{false, kDownloadFailedInside}, {}, {}}; }

}  // namespace tw
