#pragma once

// The failures of the files a refresh fetches besides its feed (its logo, pictures, stories and
// podcasts), each told once in words, so that a run says why a file did not come without a line
// for every picture of a broken site.

#include <string>
#include <utility>
#include <vector>

#include "DownloadOptions.h"
#include "TransferLimits.h"

namespace tw {

class TransferFailures {
public:
  explicit TransferFailures(DownloadSettings settings) : settings_(std::move(settings)) {}

  // Success and a stop are no failures.
  void Add(TransferKind kind, int code);
  // FailureText of each, in the order they were first met.
  const std::vector<std::u16string>& Texts() const { return texts_; }
  // Some file found no room on the disk, full or kept free.
  bool DiskFull() const { return diskFull_; }

private:
  const DownloadSettings settings_;
  std::vector<std::u16string> texts_;
  bool diskFull_ = false;
};

// Whether a code says that the disk had no room for the file.
bool IsLackOfRoom(int code);

}  // namespace tw
