#pragma once

// A fresh copy of a channel's feed is fetched into a file of its own beside the stored feed, and
// the stored feed is replaced only once that copy reads as a feed: a server that answers with an
// error page must not cost the user the items and read state already kept.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "DataConnection.h"
#include "DownloadOptions.h"
#include "RefreshSnapshot.h"
#include "ServerWaits.h"
#include "StorageLayout.h"
#include "TimeStamp.h"

namespace tw {

// A refresh of all channels fetches the feeds ahead into one name beside each stored feed, and a
// single refresh into another, so that the two never meet.
inline constexpr std::u16string_view kFetchAheadSuffix = u".ahead";
inline constexpr std::u16string_view kSingleRefreshSuffix = u".new";

struct FeedFetchJob {
  std::u16string url;
  // Relative to the data folder: the stored feed's name with a suffix.
  std::u16string incomingName;
  std::filesystem::path incoming;
  DownloadOptions options;
  // Where the stored feed's validators are kept, and what it was made with: the fetch reads them
  // itself, so that making a run's jobs on the caller's thread touches no file.
  std::filesystem::path stored;
  std::optional<std::filesystem::path> keptIn;
  std::u16string madeWith;
  // In a refresh of all channels: the servers that asked to be left alone, which the fetch asks
  // first and tells of a server that asks it. None: the server is asked whatever it said before.
  ServerWaits* waits = nullptr;
};

struct FetchedFeed {
  DownloadResult result;
  // Where the copy went; empty when nothing was fetched for lack of a job.
  std::filesystem::path incoming;
  // Until when the server asked to be left alone: it answered 429 or 503 with a Retry-After, or
  // it was not asked for that reason (kDownloadServerWaits). Invalid otherwise.
  TimeStamp serverRetryTime;
};

// After the stored feed was replaced by the copy of this answer: what it said, for next time.
void KeepFeedValidators(const RefreshSnapshot& channel, const Validators& validators,
                        StorageLayout& layout);

// Taken from the channel's snapshot, with the options limited as a feed's, asking whether the
// stored feed changed when its validators are kept. None when the channel
// has no address, when its saved password did not open, or when the name of its stored feed would
// reach beyond the channel's own files.
std::optional<FeedFetchJob> FeedFetchJobOf(const RefreshSnapshot& channel,
                                           std::u16string_view suffix, DownloadOptions options,
                                           StorageLayout& layout, ServerWaits* waits = nullptr);
// Replaces what an earlier, broken run may have left under the name, so that only a copy that
// this fetch brought is ever read.
FetchedFeed FetchFeed(const FeedFetchJob& job, StorageLayout& layout, DataConnection& connection);
// The outcome of a job that could not be made.
FetchedFeed FetchImpossible();

}  // namespace tw
