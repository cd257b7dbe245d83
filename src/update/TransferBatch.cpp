#include "TransferBatch.h"

#include <exception>
#include <utility>

namespace tw {

TransferBatch::TransferBatch(TransferRunner runner) : runner_(std::move(runner)) {}

TransferBatch::~TransferBatch() { Wait(); }

void TransferBatch::Add(std::u16string_view url, std::function<void()> transfer) {
  if (!runner_) {
    transfer();
    return;
  }
  std::function<void()> counted = [this, transfer = std::move(transfer)] {
    try {
      transfer();
    } catch (const std::exception&) {
      // Only memory can run out here; the count must still come down, or the wait never ends.
    }
    // Notified under the lock: the batch may be gone as soon as its wait returns.
    const std::lock_guard lock(mutex_);
    --running_;
    ended_.notify_all();
  };
  {
    const std::lock_guard lock(mutex_);
    ++running_;
  }
  runner_(url, std::move(counted));
}

void TransferBatch::Wait() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace tw
