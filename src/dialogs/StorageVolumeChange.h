#pragma once

// Moving the data folder to another storage volume and making that volume the store's.
//
// Workers write into the data folder and look its place up from StorageVolume, so nothing is moved
// while a refresh or a podcast download runs.

#include <filesystem>
#include <functional>
#include <string_view>

#include "FolderLock.h"

namespace tw {

class ChannelStore;
class StorageLayout;

// Whether the workers say they are at work (a refresh of all channels or of one, or a podcast
// download: they know of it from the moment it is asked for), or a channel shows that it is being
// refreshed.
bool WorkersRunning(const ChannelStore& store, const std::function<bool()>& workersRunning);

enum class VolumeChangeResult {
  // The volume is the store's already: nothing was moved.
  Unchanged,
  Moved,
  // The new volume holds the channels file and is the store's now; some other files are still
  // in the old folder.
  SomeFilesStayed,
  // The store kept its volume: the new one is not there, or the channels file could not be put
  // on it. What could be moved before that is on the new volume.
  NotMoved,
  // Nothing was moved and the store kept its volume.
  WorkersRunning,
  // The command-line program works on the data folder of the new volume: nothing was moved.
  FolderInUse,
};

struct VolumeChange {
  VolumeChangeResult result = VolumeChangeResult::Unchanged;
  // The folder the data was in before.
  std::filesystem::path oldFolder;
  // Held on the new folder once the store has switched to it, for the caller to keep in place of
  // the old folder's lock.
  FolderLock newFolderLock;
};

// Moves every file of the data folder to the data folder of `volume`, then sets StorageVolume to
// it, so that the channels file and every other file is looked for there from now on. A volume
// that did not take the channels file is not switched to: the next start would not find the
// channels and greet the user as a new one.
VolumeChange ChangeStorageVolume(ChannelStore& store, StorageLayout& layout,
                                 const std::function<bool()>& workersRunning,
                                 std::u16string_view volume);

}  // namespace tw
