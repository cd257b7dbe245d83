#pragma once

// What the store's dialogs work on: the store with its options, where its data lives, the message
// boxes they ask through, the kind of device they are shown on, whether the workers that must not
// run while the data folder moves are at work, and the lock that goes with the data folder.

#include <functional>

#include "Platform.h"

namespace tw {

class ChannelStore;
class FolderLock;
class MessageBoxes;
class StorageLayout;

struct DialogContext {
  ChannelStore& store;
  StorageLayout& layout;
  MessageBoxes& messages;
  Platform platform;
  // Whether a refresh or a podcast download is under way; none where nothing runs them.
  std::function<bool()> workersRunning = {};
  // None where the data folder is not locked.
  FolderLock* folderLock = nullptr;
};

}  // namespace tw
