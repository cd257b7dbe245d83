#pragma once

// What a refresh of one channel brings back from its worker, as a value: the fresh items with
// their carried-over read state and the texts the offline steps rewrote, what the feed said of
// the channel, and how the refresh ended. ApplyRefreshResult puts it into the store on the thread
// that owns the store, which is the only one that changes a channel.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Channel.h"
#include "ChannelImage.h"
#include "ChannelStore.h"
#include "FeedContent.h"
#include "Text.h"
#include "TimeStamp.h"
#include "XmlDocument.h"

namespace tw {

enum class RefreshEnd {
  Refreshed,
  // The server said the stored feed is current: the channel keeps its items, read marks and
  // counts, and takes only its update time (and the end of a failure).
  Unchanged,
  // Nothing was done: the channel has no address, or memory ran out. The channel stays as it was.
  Untouched,
  // The download failed with downloadCode.
  DownloadFailed,
  // What arrived does not read as a feed.
  ParseFailed,
  // The channel's saved password does not open, so nothing was fetched.
  PasswordUnreadable,
  // Stopped by the user: the channel keeps its error state, error text and items, and shows the
  // status that goes with them again.
  Stopped,
  // After the result of a refresh of all channels, which fetches logos later: the channel's logo
  // did not come, errorText says why and offlineFailures adds the reason to the channel's. Nothing
  // else of the channel changes.
  LogoFailed,
};

enum class RefreshOutcome {
  Refreshed,
  // The channel shows why in its error text; a channel without an address is left untouched.
  Failed,
  Stopped,
};

RefreshOutcome OutcomeOf(RefreshEnd end);

struct RefreshResult {
  std::int32_t channelId = 0;
  RefreshEnd end = RefreshEnd::Untouched;
  int downloadCode = 0;
  // With a failure: what the channel shows, with the time of the failure. With Refreshed, when
  // the channel's logo did not come: why.
  OptionalText errorText;
  // With DownloadFailed or ParseFailed: the channel's failures in a row now and when it is due
  // again, and until when its server asked to be left alone (invalid when it did not).
  std::int32_t failuresInRow = 0;
  TimeStamp retryTime;
  TimeStamp serverRetryTime;
  // Every refresh that came as far as the download names the channel's stored feed.
  OptionalText storedFeedName;

  // With Refreshed: the stored feed as read, already on disk.
  FeedItemList items;
  FeedKind feedKind = FeedKind::Unknown;
  ChannelImage image;
  OptionalText encoding;
  OptionalText feedTitle;
  TimeStamp updateTime;
  // The item state could not be written into the fresh stored feed, so the next save must.
  bool itemsChanged = false;
  // Why files besides the feed did not come (the logo, pictures, stories, podcasts), each once in
  // words, and whether some of them found no room on the disk.
  std::vector<std::u16string> offlineFailures;
  bool lackedRoom = false;
  // The refresh is one of a refresh of all channels, whose end tells a lack of room once for all
  // its channels.
  bool ofRefreshAll = false;
};

// Puts the result into the store's channel of that ID and hands the channel back; none, with
// nothing changed, when the store has no such channel any more. The fresh items take the read
// state of the items in memory once more, since the user may have read some while the refresh ran.
ChannelPtr ApplyRefreshResult(ChannelStore& store, RefreshResult result);

// How the channels of one refresh of all channels ended.
struct RefreshTally {
  int refreshed = 0;
  int failed = 0;
  int stopped = 0;
  // Some file of a refreshed channel found no room on the disk.
  bool lackedRoom = false;
  // The refresh is one of a refresh of all channels, whose end tells a lack of room once for all
  // its channels.
  bool ofRefreshAll = false;
};

// After a refresh of all channels that came to some channel, the store-wide interval starts
// again when it had run out.
void StampAfterRefreshAll(ChannelStore& store, const RefreshTally& tally);

}  // namespace tw
