/*
 * Asks the system for a volume's free and total bytes, climbing from a path that does not exist
 * yet to a folder that does.
 */
#include "VolumeSpace.h"

#include <sys/statvfs.h>

#include <cerrno>

#include "FileWriteFaults.h"

namespace tw {

std::optional<VolumeSpace> SpaceOfVolume(const std::filesystem::path& path) {
  if (const std::optional<InjectedVolume> injected = InjectedVolumeOf(path)) {
    return VolumeSpace{injected->free, injected->total};
  }
  std::filesystem::path existing = path;
  struct statvfs volume = {};
  while (::statvfs(existing.c_str(), &volume) != 0) {
    // Only a missing path is worth climbing from; the root or an empty path has no parent left to
    // try, which ends the loop.
    if (errno != ENOENT || !existing.has_relative_path()) return std::nullopt;
    existing = existing.parent_path();
  }
  const std::uintmax_t unit = volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize;
  // f_bavail leaves out what only the superuser may use.
  return VolumeSpace{static_cast<std::uintmax_t>(volume.f_bavail) * unit,
                     static_cast<std::uintmax_t>(volume.f_blocks) * unit};
}

}  // namespace tw
