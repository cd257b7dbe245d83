#pragma once

// A disk that fills up, for tests. While a fault is set, the program's own writes into files below
// its folder (atomic saves, downloads, copies) go ahead until the fault's bytes are used up, and
// then fail with ENOSPC as a full disk would fail them. A fault may also stand for a small volume,
// whose free space (SpaceOfVolume) is what the fault leaves. Nothing in the program sets a fault;
// every writer asks before each write. Safe to use from several threads.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tw {

struct WriteFault {
  std::filesystem::path folder;
  // What may still be written below the folder, all files together.
  std::uintmax_t bytesLeft = 0;
  // With a size, the folder is on a volume of that size whose free space is bytesLeft; without
  // one, the real volume's space is reported and only the writes fail.
  std::uintmax_t volumeSize = 0;
};

// The free and total bytes of a fault's small volume, when a fault with a volume size covers the
// path.
struct InjectedVolume {
  std::uintmax_t free = 0;
  std::uintmax_t total = 0;
};

// Sets the process's one fault, or clears it with none.
void SetWriteFault(std::optional<WriteFault> fault);
// How many of `size` bytes may be written into the file now, taken from what the fault leaves: the
// writer writes that many and fails the rest with ENOSPC. All of them when no fault covers the
// file.
std::uintmax_t AllowedWriteSize(const std::filesystem::path& file, std::uintmax_t size);
std::optional<InjectedVolume> InjectedVolumeOf(const std::filesystem::path& path);

}  // namespace tw
