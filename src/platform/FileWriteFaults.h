#pragma once

// A disk that fills up, for tests. While a fault is set, the program's own writes into files below
// its folder (atomic saves, downloads, copies) go ahead until the fault's bytes are used up, and
// then fail with ENOSPC as a full disk would fail them. Nothing in the program sets a fault; every
// writer asks before each write. Safe to use from several threads.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tw {

struct WriteFault {
  std::filesystem::path folder;
  // What may still be written below the folder, all files together.
  std::uintmax_t bytesLeft = 0;
};

// Sets the process's one fault, or clears it with none.
void SetWriteFault(std::optional<WriteFault> fault);
// How many of `size` bytes may be written into the file now, taken from what the fault leaves: the
// writer writes that many and fails the rest with ENOSPC. All of them when no fault covers the
// file.
std::uintmax_t AllowedWriteSize(const std::filesystem::path& file, std::uintmax_t size);

}  // namespace tw
