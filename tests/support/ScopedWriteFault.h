#pragma once

#include <cstdint>
#include <filesystem>
#include <utility>

#include "FileWriteFaults.h"

namespace tw::test {

// A full disk below one folder for one scope: writes into files there go ahead until `bytesLeft`
// bytes are written, all files together, then fail with ENOSPC. With a volume size the folder is
// also on a small volume of that size, whose free space is what is left. Only one at a time.
class ScopedWriteFault {
public:
  ScopedWriteFault(std::filesystem::path folder, std::uintmax_t bytesLeft,
                   std::uintmax_t volumeSize = 0) {
    SetWriteFault(WriteFault{std::move(folder), bytesLeft, volumeSize});
  }
  ~ScopedWriteFault() { SetWriteFault(std::nullopt); }
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

}  // namespace tw::test
