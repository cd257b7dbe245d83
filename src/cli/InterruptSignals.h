#pragma once

// Ctrl+C (SIGINT) and SIGTERM stop a refresh as the reader's Stop Refresh command does: they ask
// for the refresh engine's stop, the transfers in flight end, and no further channel is begun. The
// handler only stores into atomics, which is all a signal handler may safely do. A signal that
// the starting process left ignored stays ignored.
//
// One instance at a time; its destructor puts the previous handlers back.

#include <array>
#include <atomic>
#include <csignal>

namespace tw {

class InterruptSignals {
public:
  explicit InterruptSignals(std::atomic<bool>& stopRefresh);
  ~InterruptSignals();
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

  bool Received() const;
  // A refresh of all channels forgets the stop as it begins, so a signal that came just before
  // would be lost: the refresh calls this as each channel begins.
  void RenewStop() const;

private:
  std::atomic<bool>& stopRefresh_;
  // SIGINT, SIGTERM.
  std::array<struct sigaction, 2> previous_{};
};

}  // namespace tw
