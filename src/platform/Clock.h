#pragma once

// The program's one source of the current time, so that tests can put the clock where they need it.

#include <chrono>
#include <optional>

namespace tw {

std::chrono::system_clock::time_point ClockNow();

// While one exists, ClockNow returns its time instead of the system's. Scopes nest: the innermost
// one wins and the outer one is back when it ends.
class ScopedFixedClock {
public:
  explicit ScopedFixedClock(std::chrono::system_clock::time_point now);
  ~ScopedFixedClock();
  ScopedFixedClock(const ScopedFixedClock&) = delete;
  ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;

  // Lets time pass, e.g. an update interval.
  void Advance(std::chrono::system_clock::duration by);

private:
  std::optional<std::chrono::system_clock::time_point> previous_;
};

}  // namespace tw
