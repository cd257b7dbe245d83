#include "StorageVolumeChange.h"

#include "ChannelFiles.h"
#include "ChannelStore.h"
#include "FolderLock.h"
#include "StorageLayout.h"

namespace tw {

namespace {

bool AnyChannelUpdating(const ChannelStore& store) {
  for (const auto& category : store.categories) {
    for (const auto& channel : category->Channels()) {
      if (channel->status == ChannelStatus::Updating) return true;
    }
  }
  return false;
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Whoever else writes in the new folder must not meet the files coming in; a folder not made yet
// has nobody in it.
VolumeChangeResult MoveInto(ChannelStore& store, StorageLayout& layout, std::u16string_view volume,
                            const std::filesystem::path& newFolder, FolderLock& newFolderLock) {
  newFolderLock = FolderLock(newFolder);
  if (newFolderLock.State() == FolderLockState::InUse) return VolumeChangeResult::FolderInUse;
  const std::filesystem::path channelsFile = layout.ChannelsFilePath();
  const bool hadChannelsFile = IsFile(channelsFile);
  const DataFolderMove moved = MoveDataFolder(layout, volume);
  if (moved != DataFolderMove::MovedAll && hadChannelsFile &&
      !IsFile(newFolder / channelsFile.filename())) {
    return VolumeChangeResult::NotMoved;
  }
  store.Options().StorageVolume = std::u16string(volume);
  layout.ForgetDataFolder();
  // A folder that the move made had no lock file to take before.
  if (!newFolderLock.Held()) newFolderLock = FolderLock(newFolder);
  return moved == DataFolderMove::MovedAll ? VolumeChangeResult::Moved
                                           : VolumeChangeResult::SomeFilesStayed;
}

}  // namespace

bool WorkersRunning(const ChannelStore& store, const std::function<bool()>& workersRunning) {
  return (workersRunning && workersRunning()) || AnyChannelUpdating(store);
}

VolumeChange ChangeStorageVolume(ChannelStore& store, StorageLayout& layout,
                                 const std::function<bool()>& workersRunning,
                                 std::u16string_view volume) {
  VolumeChange change;
  change.oldFolder = layout.DataFolder().value_or(std::filesystem::path());
  if (volume == store.Options().StorageVolume) return change;
  if (WorkersRunning(store, workersRunning)) {
    change.result = VolumeChangeResult::WorkersRunning;
    return change;
  }
  // A card taken out since the list was shown has no data folder.
  const auto newFolder = layout.DataFolderOf(volume);
  change.result = newFolder ? MoveInto(store, layout, volume, *newFolder, change.newFolderLock)
                            : VolumeChangeResult::NotMoved;
  const bool switched = change.result == VolumeChangeResult::Moved ||
                        change.result == VolumeChangeResult::SomeFilesStayed;
  if (!switched) change.newFolderLock = FolderLock();
  return change;
}

}  // namespace tw
