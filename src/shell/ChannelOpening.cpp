/*
 * Decides between showing a channel at once, reading its stored feed first, and handing the wait
 * to the refresh engine together with the caller's completion.
 */
#include "ChannelOpening.h"

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelFiles.h"
#include "ChannelStore.h"
#include "OfflineContent.h"
#include "RefreshEngine.h"

namespace tw {

void ReadStoredFeedOf(Channel& channel, StorageLayout& layout) {
  ReadStoredFeedToShow(channel, layout);
}

bool ReadyToShow(const ChannelPtr& channel, AppObjects& objects, RefreshCompletion afterDownload) {
  if (channel->hasErrors) return true;
  const bool holdsItems = !channel->Items().empty();
  const bool storedFeed = StoredFeedExists(*channel, objects.Layout());
  RefreshEngine& engine = objects.Engine();
  // A channel with both items and a stored feed shows even during its own refresh; one without
  // items would have to read the feed while it is being rewritten.
  if (!storedFeed || (!holdsItems && engine.IsRefreshing(channel->ID))) {
    engine.RefreshChannel(channel, true, std::move(afterDownload));
    return false;
  }
  if (!holdsItems) {
    ReadStoredFeedOf(*channel, objects.Layout());
    objects.Category().UpdateChannel(*channel, objects.Store().view.newChannelsOnly);
    // The counts the feed brought, and read marks carried over, belong in the files.
    objects.Saving().Changed();
  }
  return true;
}

}  // namespace tw
