#include "FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tw {

namespace fs = std::filesystem;

namespace {

// Enough for any real race with holders that come and go; only something that keeps replacing
// the file could use them all up.
constexpr int kAttempts = 8;

int OpenLockFile(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file that another user made may not be writable for us; a lock needs no write access.
  if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  return fd;
}

// Whether the locked file still has the name: a holder removes the file as it lets go, and a
// process that opened the old file just before that must not take the removed file's lock for
// the folder's, while the next one locks a new file of the same name.
bool IsNamedFile(int fd, const fs::path& file) {
  struct stat opened = {};
  struct stat named = {};
  return ::fstat(fd, &opened) == 0 && ::stat(file.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder) : file_(folder / kFolderLockFileName) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int fd = OpenLockFile(file_);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      state_ = error == EWOULDBLOCK ? FolderLockState::InUse : FolderLockState::Unavailable;
      return;
    }
    if (IsNamedFile(fd, file_)) {
      fd_ = fd;
      state_ = FolderLockState::Held;
      return;
    }
    ::close(fd);
  }
  state_ = FolderLockState::InUse;
}

FolderLock::~FolderLock() { Release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      file_(std::move(other.file_)),
      state_(std::exchange(other.state_, FolderLockState::Unavailable)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    file_ = std::move(other.file_);
    state_ = std::exchange(other.state_, FolderLockState::Unavailable);
  }
  return *this;
}

// The name goes first, while the lock is still held, so that nobody can lock the file between
// the two steps and then lose it to the removal.
void FolderLock::Release() {
  if (fd_ < 0) return;
  ::unlink(file_.c_str());
  ::close(fd_);
  fd_ = -1;
  state_ = FolderLockState::Unavailable;
}

}  // namespace tw
