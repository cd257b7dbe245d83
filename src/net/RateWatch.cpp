#include "RateWatch.h"

namespace tw {

void RateWatch::Count(Clock::time_point now, std::int64_t bytes) {
  if (!windowStart_) windowStart_ = now;
  bytes_ += bytes;
}

bool RateWatch::TooSlow(Clock::time_point now) {
  if (!windowStart_ || now - *windowStart_ < floor_.window) return false;
  const bool tooSlow = bytes_ < floor_.leastBytes;
  windowStart_ = now;
  bytes_ = 0;
  return tooSlow;
}

}  // namespace tw
