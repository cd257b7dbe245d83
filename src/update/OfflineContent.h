#pragma once

// What a channel asks for beyond its feed, fetched at the end of each successful refresh so that
// items read offline: the pictures their texts show, the pages they link to (stories) and their
// podcasts. Runs on the refresh's own thread, on the channel the refresh makes: the new texts
// reach the store's channel with the refresh's result.

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "Channel.h"
#include "DataConnection.h"
#include "DownloadOptions.h"
#include "FeedItem.h"
#include "StorageLayout.h"
#include "TransferBatch.h"
#include "TransferFailures.h"

namespace tw {

struct OfflineContext {
  StorageLayout& layout;
  DataConnection& connection;
  DownloadSettings settings;
  // Stop Refresh: looked at between items and between the blocks of a transfer.
  const std::atomic<bool>& stopRefresh;
  // Where the pictures are fetched: a refresh of all channels lends its download threads, which
  // take a few at a time within their limits per server. None: one after another, here.
  TransferRunner runTransfer = {};
  // Where the steps tell how their transfers failed; none: nowhere.
  TransferFailures* failures = nullptr;
};

// Each step looks at stopRefresh before every item and hands it to every transfer as the stop
// check; an item whose step was stopped is left as it was before. Downloads that fail are passed
// over, told to context.failures. Each transfer gets the limits of its kind (TransferLimits). Only
// web (http, https) addresses are fetched; pictures and stories are sent the channel's user name
// and password only when they come from the server of its feed.

// Removes every img tag from the items' texts.
void StripImages(Channel& channel, const OfflineContext& context);
// Points the items' img sources at local files and fetches the pictures into them. A relative
// source is fetched from where the item's link says; a source that is not fetched (another scheme,
// no usable link) or does not arrive keeps its rewritten reference and its list entry. After a
// stop, the items from the first one whose pictures it cut short on stay as they were.
void DownloadEmbeddedImages(Channel& channel, const OfflineContext& context);
// Fetches each item's linked page into its story file, unless that is there.
void DownloadStories(Channel& channel, const OfflineContext& context);
// Fetches each item's enclosure into its podcast file, unless that is there; the result of the
// last one fetched (a default DownloadResult when none was).
DownloadResult DownloadPodcasts(Channel& channel, const OfflineContext& context);

// One item's text with its img sources pointed at the local files, and the addresses taken, in
// the order of their image numbers, each with the name of its local file in the data folder.
struct RewrittenImages {
  std::u16string text;
  std::vector<std::u16string> addresses;
  std::vector<std::u16string> localNames;
};
// Relative sources are named as they resolve against the item's link.
RewrittenImages RewriteImageSource(std::u16string_view text, int channelId,
                                   const OptionalText& link, StorageLayout& layout);

// A stored feed keeps the text as downloaded: after reading it, a channel that shows embedded
// images gets the sources of the pictures already on disk pointed at them again (nothing is
// fetched; does nothing when showEmbedImages is clear). A picture's file is named from its
// address, so a file there is the picture whichever item fetched it.
void RewriteStoredImages(Channel& channel, StorageLayout& layout);
// Reads the channel's stored feed for showing: the files an earlier version named by the item's
// place are taken over first (AdoptPlaceNamedFiles), then the pictures on disk are pointed at.
// False when the stored feed does not read.
bool ReadStoredFeedToShow(Channel& channel, StorageLayout& layout);

}  // namespace tw
