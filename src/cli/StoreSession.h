#pragma once

// The store of one data folder, opened as the reader opens it at start-up, for the subcommands that
// work on the data folder. The options are read to find the data folder but never written: they
// are the reader's. The session holds the data folder's lock from Open to its end, so that it
// never writes files that the reader or another tidewire-cli works on.

#include <filesystem>
#include <optional>

#include "ChannelStore.h"
#include "FolderLock.h"
#include "PasswordProtector.h"
#include "StorageLayout.h"
#include "Volumes.h"

namespace tw {

// What a command does with the data folder. One that only reads changes nothing in it; one that
// updates the store needs the folder to be there already, or a mistyped folder would look like an
// empty store; only one that adds to the store makes a missing folder, first, so that it holds the
// lock before anything is in it.
enum class StoreAccess { Read, Update, Create };

class StoreSession {
public:
  // The data folder is `dataFolder` when one is given, else the one the options choose.
  explicit StoreSession(const std::optional<std::filesystem::path>& dataFolder);
  StoreSession(const StoreSession&) = delete;
  StoreSession& operator=(const StoreSession&) = delete;

  // Takes the data folder's lock and reads the channels file; an absent one is an empty store.
  // False, after saying why on standard error, when the data folder is not there as the access
  // needs it, when another program holds the lock, or when the file exists but does not read:
  // the store must then not be saved over it, and a command that only reads leaves the file
  // where it is.
  bool Open(StoreAccess access);
  // Writes the whole store. False, after saying so on standard error, when it could not.
  bool Save();

  ChannelStore& Store() { return store_; }
  StorageLayout& Layout() { return layout_; }
  PasswordProtector& Passwords() { return passwords_; }

private:
  bool DataFolderUsable(StoreAccess access);
  bool Lock(StoreAccess access);

  SystemVolumes volumes_;
  ChannelStore store_;
  StorageLayout layout_;
  PasswordProtector passwords_;
  FolderLock lock_;
};

}  // namespace tw
