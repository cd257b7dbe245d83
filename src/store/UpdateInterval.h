#pragma once

// How often a channel, or the store as a whole, asks to be refreshed.

#include <cstdint>

namespace tw {

// Values read from the channels file are kept as they are, also outside the three names.
enum class UpdateUnit : std::int32_t { Minutes = 0, Hours = 1, Days = 2 };

// The interval in seconds; a unit without a name counts the value as seconds. 64 bits, so that a
// large value from a file cannot overflow.
std::int64_t UpdateInterval(std::int32_t value, UpdateUnit unit);

}  // namespace tw
