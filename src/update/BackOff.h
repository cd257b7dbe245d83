#pragma once

// How long a channel whose refresh failed waits before it is due again, so that a server that is
// down or refuses is asked a few times an hour at most, not at every tick of the update timer.

#include <chrono>
#include <cstdint>

#include "TimeStamp.h"

namespace tw {

// The time, from now, at which a channel that has failed this many times in a row is due again:
// the first back-off, doubled with each failure after the first, up to the channel's update
// interval (in seconds); and no sooner than the server asked to be left alone (when valid).
TimeStamp RetryTimeAfter(std::int32_t failuresInRow, std::int64_t updateInterval,
                         std::chrono::seconds firstBackOff, const TimeStamp& serverRetryTime);

}  // namespace tw
