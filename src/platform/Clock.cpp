/*
 * One optional time, shared by the whole process under a mutex, overrides the system clock while
 * it is set. Each scope saves the value it replaces and puts it back, so scopes must end in
 * reverse order of creation.
 */
#include "Clock.h"

#include <mutex>

namespace tw {

namespace {

// Worker threads read the clock while a test may be moving it.
struct FixedClock {
  std::mutex mutex;
  std::optional<std::chrono::system_clock::time_point> now;
};

FixedClock& Fixed() {
  // Built on first use, so a read during static initialisation already finds a working mutex.
  static FixedClock clock;
  return clock;
}

}  // namespace

std::chrono::system_clock::time_point ClockNow() {
  FixedClock& fixed = Fixed();
  const std::lock_guard lock(fixed.mutex);
  if (fixed.now) return *fixed.now;
  return std::chrono::system_clock::now();
}

ScopedFixedClock::ScopedFixedClock(std::chrono::system_clock::time_point now) {
  FixedClock& fixed = Fixed();
  const std::lock_guard lock(fixed.mutex);
  previous_ = fixed.now;
  fixed.now = now;
}

ScopedFixedClock::~ScopedFixedClock() {
  FixedClock& fixed = Fixed();
  const std::lock_guard lock(fixed.mutex);
  fixed.now = previous_;
}

void ScopedFixedClock::Advance(std::chrono::system_clock::duration by) {
  FixedClock& fixed = Fixed();
  const std::lock_guard lock(fixed.mutex);
  if (fixed.now) *fixed.now += by;
}

}  // namespace tw
