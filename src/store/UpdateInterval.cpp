/*
 * Converts an interval to seconds, widening the value first so that even INT32_MAX days multiply
 * without overflow.
 */
#include "UpdateInterval.h"

namespace tw {

std::int64_t UpdateInterval(std::int32_t value, UpdateUnit unit) {
  switch (unit) {
    case UpdateUnit::Minutes:
      return std::int64_t{value} * 60;
    case UpdateUnit::Hours:
      return std::int64_t{value} * 3600;
    case UpdateUnit::Days:
      return std::int64_t{value} * 86400;
  }
  return value;
}

}  // namespace tw
