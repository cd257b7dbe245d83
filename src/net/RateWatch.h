#pragma once

// Judges how fast an answer comes, in whole windows from its first byte on: a window that brought
// fewer bytes than the floor asks makes the answer too slow. Waiting for the first byte is not
// judged here, so that the server's pause before it answers counts as silence alone.

#include <chrono>
#include <cstdint>
#include <optional>

#include "DownloadOptions.h"

namespace tw {

class RateWatch {
public:
  using Clock = std::chrono::steady_clock;

  explicit RateWatch(RateFloor floor) : floor_(floor) {}

  void Count(Clock::time_point now, std::int64_t bytes);
  // At the end of each whole window: whether it brought too little. The next window starts then.
  bool TooSlow(Clock::time_point now);

private:
  const RateFloor floor_;
  std::optional<Clock::time_point> windowStart_;
  std::int64_t bytes_ = 0;
};

}  // namespace tw
