#include "FileWriteFaults.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <utility>

namespace tw {

namespace fs = std::filesystem;

namespace {

// Read before the lock, so that a program without a fault never waits for one.
std::atomic<bool> faultSet{false};
std::mutex faultMutex;
std::optional<WriteFault> currentFault;

fs::path Normal(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

// Below the folder, or (with orItself) the folder itself.
bool IsBelow(const fs::path& file, const fs::path& folder, bool orItself = false) {
  const fs::path normalFile = Normal(file);
  const fs::path normalFolder = Normal(folder);
  const auto [folderEnd, fileAt] =
      std::mismatch(normalFolder.begin(), normalFolder.end(), normalFile.begin(), normalFile.end());
  // "a/b/" ends in an empty part that the file's path has no need to match.
  return (folderEnd == normalFolder.end() || folderEnd->empty()) &&
         (orItself || fileAt != normalFile.end());
}

}  // namespace

void SetWriteFault(std::optional<WriteFault> fault) {
  const std::lock_guard lock(faultMutex);
  currentFault = std::move(fault);
  faultSet = currentFault.has_value();
}

std::uintmax_t AllowedWriteSize(const fs::path& file, std::uintmax_t size) {
  if (!faultSet) return size;
  const std::lock_guard lock(faultMutex);
  if (!currentFault || !IsBelow(file, currentFault->folder)) return size;
  const std::uintmax_t allowed = std::min(size, currentFault->bytesLeft);
  currentFault->bytesLeft -= allowed;
  return allowed;
}

std::optional<InjectedVolume> InjectedVolumeOf(const fs::path& path) {
  if (!faultSet) return std::nullopt;
  const std::lock_guard lock(faultMutex);
  if (!currentFault || currentFault->volumeSize == 0 ||
      !IsBelow(path, currentFault->folder, true)) {
    return std::nullopt;
  }
  return InjectedVolume{currentFault->bytesLeft, currentFault->volumeSize};
}

}  // namespace tw
