/*
 * Turns failure codes into texts for the user and notes when the disk had no room.
 */
#include "TransferFailures.h"

#include <algorithm>

#include "FailureText.h"

namespace tw {

void TransferFailures::Add(TransferKind kind, int code) {
  if (code == 0 || code == kDownloadStopped) return;
  if (IsLackOfRoom(code)) diskFull_ = true;
  std::u16string text = FailureText(code, kind, settings_);
  // Compares the texts, not the codes, so different failures that read alike are told once.
  if (std::find(texts_.begin(), texts_.end(), text) == texts_.end()) {
    texts_.push_back(std::move(text));
  }
}

bool IsLackOfRoom(int code) { return code == kDownloadDiskFull || code == kDownloadNoRoom; }

}  // namespace tw
