#include "ChannelOpening.h"

#include <filesystem>
#include <optional>

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelFiles.h"
#include "ChannelStore.h"
#include "OfflineContent.h"
#include "RefreshEngine.h"
#include "StoredFeed.h"

namespace tw {

namespace {

// Reading the stored feed takes the channel's guard itself, so the name is read before it.
void ReadStoredFeedOf(Channel& channel, StorageLayout& layout) {
  std::optional<std::filesystem::path> path;
  {
    const auto lock = channel.LockItems();
    path = ConfinedDataPath(layout, channel.ID, channel.storedFeedName);
  }
  if (path && ReadStoredFeed(channel, *path)) RewriteStoredImages(channel, layout);
}

}  // namespace

bool ReadyToShow(const ChannelPtr& channel, AppObjects& objects, RefreshCompletion afterDownload) {
  bool markedWithErrors = false;
  bool holdsItems = false;
  bool storedFeed = false;
  {
    const auto lock = channel->LockItems();
    markedWithErrors = channel->hasErrors;
    holdsItems = !channel->Items().empty();
    storedFeed = !markedWithErrors && StoredFeedExists(*channel, objects.Layout());
  }
  if (markedWithErrors) return true;
  RefreshEngine& engine = objects.Engine();
  if (!storedFeed || (!holdsItems && engine.IsRefreshing(channel->ID))) {
    engine.RefreshChannel(channel, true, std::move(afterDownload));
    return false;
  }
  if (!holdsItems) {
    ReadStoredFeedOf(*channel, objects.Layout());
    objects.Category().UpdateChannel(*channel, objects.Store().view.newChannelsOnly);
  }
  return true;
}

}  // namespace tw
