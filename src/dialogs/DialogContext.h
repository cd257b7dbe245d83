#pragma once

// What the store's dialogs work on: the store with its options, where its data lives, the message
// boxes they ask through, the kind of device they are shown on and the engine whose refreshes
// must not run while the data folder moves, and the lock that goes with the data folder.

#include "Platform.h"

namespace tw {

class ChannelStore;
class FolderLock;
class MessageBoxes;
class RefreshEngine;
class StorageLayout;

struct DialogContext {
  ChannelStore& store;
  StorageLayout& layout;
  MessageBoxes& messages;
  Platform platform;
  // None where nothing refreshes channels.
  const RefreshEngine* engine = nullptr;
  // None where the data folder is not locked.
  FolderLock* folderLock = nullptr;
};

}  // namespace tw
