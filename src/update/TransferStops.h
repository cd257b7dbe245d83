#pragma once

// The two stops a user can ask for: Stop Refresh, which the refresh engine asks for and forgets,
// and Stop Download, which the podcast download does. Every transfer of either ends at either, so
// that Stop Refresh also cuts a podcast and Stop Download a refresh's file; the steps between the
// transfers of a refresh look at Stop Refresh only. Whoever builds the engine and the download
// hands both the same stops, which outlive them.
//
// Set from any thread, Stop Refresh from a signal handler too, and polled between channels, items
// and the blocks of a transfer, so stopping is cooperative.

#include <atomic>

namespace tw {

struct TransferStops {
  std::atomic<bool> refresh{false};
  std::atomic<bool> podcast{false};

  bool Any() const { return refresh.load() || podcast.load(); }
};

}  // namespace tw
