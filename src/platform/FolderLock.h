#pragma once

// An exclusive lock on a data folder, held for the life of the object, so that the reader and the
// command-line program never write the same files at once. It is an flock on a lock file in the
// folder; the kernel drops it when the process ends, however it ends, so a crash leaves no stale
// lock behind. The file is removed while the lock is still held, so a folder that held nothing
// else is left as it was.

#include <filesystem>

namespace tw {

inline constexpr const char* kFolderLockFileName = "TWChannels.lock";

enum class FolderLockState {
  Held,
  // Another process (or another open of the lock file in this one) holds it.
  InUse,
  // There is no folder, or no lock file can be made in it, as in a folder that cannot be
  // written: nobody can write its files then, so there is nothing to keep apart.
  Unavailable,
};

class FolderLock {
public:
  // Holds nothing.
  FolderLock() = default;
  // Takes the folder's lock at once or not at all: it never waits for another holder. The folder
  // is not made when it is missing.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  FolderLockState State() const { return state_; }
  bool Held() const { return state_ == FolderLockState::Held; }

private:
  void Release();

  int fd_ = -1;
  std::filesystem::path file_;
  FolderLockState state_ = FolderLockState::Unavailable;
};

}  // namespace tw
