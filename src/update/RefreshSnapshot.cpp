/*
 * Copies the fields a refresh needs out of a channel and works out the derived ones: the stored
 * feed's name, the number of progress steps, the read state and the update interval.
 */
#include "RefreshSnapshot.h"

#include "ReadStateCarryOver.h"
#include "StorageNames.h"

namespace tw {

RefreshSnapshot TakeRefreshSnapshot(const ChannelStore& store, const Channel& channel) {
  RefreshSnapshot snapshot;
  snapshot.channelId = channel.ID;
  snapshot.url = channel.xmlUrl;
  snapshot.userName = channel.userName;
  snapshot.password = channel.password;
  // A sealed password still on the channel is the sign that it could not be opened.
  snapshot.passwordUnreadable = channel.sealedPassword.has_value();
  snapshot.storedFeedName = channel.storedFeedName.value_or(StoredFeedFileName(channel.ID));
  snapshot.progressSteps = ProgressSteps(channel);
  snapshot.showEmbedImages = channel.showEmbedImages;
  snapshot.dwnldEmbedImages = channel.dwnldEmbedImages;
  snapshot.dwnldStories = channel.dwnldStories;
  snapshot.dwnldPodcasts = channel.dwnldPodcasts;
  snapshot.image = channel.image;
  snapshot.encoding = channel.encoding;
  snapshot.readState = ReadStateOf(channel.Items());
  snapshot.failuresInRow = channel.failuresInRow;
  snapshot.updateInterval = store.UpdateIntervalOf(channel);
  return snapshot;
}

std::int64_t ProgressSteps(const Channel& channel) {
  // With stories and podcasts on, the result is 5; pictures add a step only when they are both
  // shown and downloaded.
  std::int64_t steps = 3;
  if (channel.showEmbedImages && channel.dwnldEmbedImages) ++steps;
  if (channel.dwnldStories) ++steps;
  if (channel.dwnldPodcasts) ++steps;
  return steps;
}

}  // namespace tw
