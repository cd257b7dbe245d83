#pragma once

// Transfers handed to someone else's threads and waited for together, so that a channel's files
// come a few at a time rather than one after another. Each transfer looks at the stop flags
// itself, so the wait ends soon after a stop.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>

namespace tw {

// Runs the transfer to the address, now or on another thread, within whatever limits per server
// the runner keeps; the transfer must run exactly once.
using TransferRunner = std::function<void(std::u16string_view url, std::function<void()> transfer)>;

class TransferBatch {
public:
  // Without a runner each transfer runs in Add.
  explicit TransferBatch(TransferRunner runner);
  // Waits for the transfers still running.
  ~TransferBatch();
  TransferBatch(const TransferBatch&) = delete;
  TransferBatch& operator=(const TransferBatch&) = delete;

  void Add(std::u16string_view url, std::function<void()> transfer);
  // Returns once every transfer added so far has ended.
  void Wait();

private:
  const TransferRunner runner_;
  std::mutex mutex_;
  std::condition_variable ended_;
  int running_ = 0;
};

}  // namespace tw
