/*
 * Turns a count of failures in a row into the moment of the next attempt, taking the later of our
 * own pause and the server's wish.
 */
#include "BackOff.h"

#include <algorithm>

namespace tw {

namespace {

// Past this many doublings any first back-off is beyond every interval.
constexpr std::int32_t kDoublingsThatCount = 40;

}  // namespace

TimeStamp RetryTimeAfter(std::int32_t failuresInRow, std::int64_t updateInterval,
                         std::chrono::seconds firstBackOff, const TimeStamp& serverRetryTime) {
  const std::int32_t doublings = std::clamp(failuresInRow - 1, 0, kDoublingsThatCount);
  const std::int64_t first = std::max<std::int64_t>(firstBackOff.count(), 0);
  // Saturates instead of overflowing; with a first back-off of 300 s, three failures give 300 << 2
  // = 1200 s.
  const std::int64_t doubled = first > (INT64_MAX >> doublings) ? INT64_MAX : first << doublings;
  const std::int64_t pause = std::min(doubled, std::max<std::int64_t>(updateInterval, 0));
  SystemTime time = TimeStamp::NowUtc();
  TimeStamp retry;
  if (TimeStamp::AddSeconds(time, pause)) retry.Set(time);
  if (serverRetryTime.IsValid() &&
      (!retry.IsValid() || serverRetryTime.AsFileTime() > retry.AsFileTime())) {
    return serverRetryTime;
  }
  return retry;
}

}  // namespace tw
