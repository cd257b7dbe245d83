#pragma once

// What a refresh needs of its channel, copied on the thread that owns the channel before the
// refresh begins, so that the worker reads nothing of the channel itself.

#include <cstdint>
#include <string>

#include "Channel.h"
#include "ChannelImage.h"
#include "ChannelStore.h"
#include "FeedContent.h"
#include "Text.h"

namespace tw {

struct RefreshSnapshot {
  std::int32_t channelId = 0;
  OptionalText url;
  OptionalText userName;
  OptionalText password;
  // The channel's saved password did not open: nothing is fetched for it.
  bool passwordUnreadable = false;
  // The stored feed's name, or the one the channel will be given.
  std::u16string storedFeedName;
  std::int64_t progressSteps = 0;
  bool showEmbedImages = false;
  bool dwnldEmbedImages = false;
  bool dwnldStories = false;
  bool dwnldPodcasts = false;
  // Kept where the feed gives none of its own.
  ChannelImage image;
  OptionalText encoding;
  // The read state of the items in memory; empty when they are not in memory, so that the stored
  // feed gives it.
  FeedItemList readState;
  // For the back-off after a failure: the failures in a row so far, and the channel's update
  // interval in seconds, which the back-off never exceeds.
  std::int32_t failuresInRow = 0;
  std::int64_t updateInterval = 0;
};

// The channel is one of the store's, whose interval it may follow.
RefreshSnapshot TakeRefreshSnapshot(const ChannelStore& store, const Channel& channel);

// 3, and one more for each offline step that shows its own progress.
std::int64_t ProgressSteps(const Channel& channel);

}  // namespace tw
