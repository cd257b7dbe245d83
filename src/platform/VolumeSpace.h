#pragma once

// How much room the volume that holds a path has left, so that a download that has no size limit
// of its own can stop before it fills the disk.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tw {

struct VolumeSpace {
  // What an ordinary user may still write.
  std::uintmax_t free = 0;
  std::uintmax_t total = 0;
};

// The space of the volume that holds the path, or would hold it: a path that does not exist yet is
// asked about through the nearest folder above it that does. None when the system cannot tell. A
// test's small volume (FileWriteFaults) answers for the paths below its folder.
std::optional<VolumeSpace> SpaceOfVolume(const std::filesystem::path& path);

}  // namespace tw
