#pragma once

// The store of one data folder, opened as the reader opens it at start-up, for the subcommands that
// work on the data folder. The options are read to find the data folder but never written: they
// are the reader's.

#include <filesystem>
#include <optional>

#include "ChannelStore.h"
#include "PasswordProtector.h"
#include "StorageLayout.h"
#include "Volumes.h"

namespace tw {

class StoreSession {
public:
  // The data folder is `dataFolder` when one is given, else the one the options choose.
  explicit StoreSession(const std::optional<std::filesystem::path>& dataFolder);
  StoreSession(const StoreSession&) = delete;
  StoreSession& operator=(const StoreSession&) = delete;

  // Reads the channels file; an absent one is an empty store. False, after saying why on standard
  // error, when the file exists but does not read: the store must then not be saved over it.
  bool Open();
  // Writes the whole store. False, after saying so on standard error, when it could not.
  bool Save();

  ChannelStore& Store() { return store_; }
  PasswordProtector& Passwords() { return passwords_; }

private:
  SystemVolumes volumes_;
  ChannelStore store_;
  StorageLayout layout_;
  PasswordProtector passwords_;
};

}  // namespace tw
