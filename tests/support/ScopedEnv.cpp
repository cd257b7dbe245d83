/*
 * An absent old value is kept as nullopt, apart from an empty string, so restoring it unsets the
 * variable instead of blanking it; tzset runs after the zone changes and again after the old one
 * is back.
 */
#include "ScopedEnv.h"

#include <cstdlib>
#include <ctime>

namespace tw::test {

namespace {

void Put(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) previous_ = old;
  Put(name_, value);
}

ScopedEnv::~ScopedEnv() { Put(name_, previous_); }

ScopedTimeZone::ScopedTimeZone(const std::string& zone) : tz_("TZ", zone) { tzset(); }

ScopedTimeZone::~ScopedTimeZone() = default;

ScopedTimeZone::Reload::~Reload() { tzset(); }

}  // namespace tw::test
