#pragma once

#include <optional>
#include <string>

namespace tw::test {

// Sets (or, with no value, unsets) an environment variable for one scope and restores it after.
class ScopedEnv {
public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> previous_;
};

// The process's time zone for one scope, e.g. "America/New_York" or "Asia/Kolkata".
class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const std::string& zone);
  ~ScopedTimeZone();

private:
  // Declared before tz_ so that it is destroyed after it: the C library must re-read TZ only once
  // the old value is back.
  struct Reload {
    ~Reload();
  } reload_;
  ScopedEnv tz_;
};

}  // namespace tw::test
