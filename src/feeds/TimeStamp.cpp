#include "TimeStamp.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>

#include "Clock.h"
#include "WrittenTime.h"

namespace tw {

namespace {

using std::chrono::days;
using std::chrono::milliseconds;
using Instant = std::chrono::sys_time<milliseconds>;

// What the 64-bit file time of the platform's record can hold.
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;
// What a feed may write; anything else is taken for a broken date.
constexpr int kFirstFeedYear = 1970;
constexpr int kLastFeedYear = 9999;

constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// From 1 January 1601, where file times count from, to 1 January 1970.
constexpr std::int64_t kFileTimeEpochMilliseconds = 11'644'473'600'000;

std::optional<Instant> ToInstant(const SystemTime& time) {
  const std::chrono::year_month_day date{
      std::chrono::year{time.year}, std::chrono::month{time.month}, std::chrono::day{time.day}};
  if (time.year < kFirstYear || time.year > kLastYear || !date.ok() || time.hour > 23 ||
      time.minute > 59 || time.second > 59 || time.milliseconds > 999) {
    return std::nullopt;
  }
  return std::chrono::sys_days{date} + std::chrono::hours{time.hour} +
         std::chrono::minutes{time.minute} + std::chrono::seconds{time.second} +
         milliseconds{time.milliseconds};
}

// Every field, the day of the week included, comes from the instant.
std::optional<SystemTime> FromInstant(Instant instant) {
  const std::chrono::sys_days day = std::chrono::floor<days>(instant);
  const std::chrono::year_month_day date{day};
  const int year = static_cast<int>(date.year());
  if (year < kFirstYear || year > kLastYear) return std::nullopt;
  const std::chrono::hh_mm_ss clock{instant - day};
  SystemTime time;
  time.year = static_cast<std::uint16_t>(year);
  time.month = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
  time.dayOfWeek = static_cast<std::uint16_t>(std::chrono::weekday{day}.c_encoding());
  time.day = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
  time.hour = static_cast<std::uint16_t>(clock.hours().count());
  time.minute = static_cast<std::uint16_t>(clock.minutes().count());
  time.second = static_cast<std::uint16_t>(clock.seconds().count());
  time.milliseconds = static_cast<std::uint16_t>(clock.subseconds().count());
  return time;
}

std::int64_t FileTimeOf(const SystemTime& time) {
  const std::optional<Instant> instant = ToInstant(time);
  if (!instant) return 0;
  return (instant->time_since_epoch().count() + kFileTimeEpochMilliseconds) * kTicksPerMillisecond;
}

// The fields are checked while they are still ints: narrowed to 16 bits first, a huge day could
// wrap into a plausible one.
std::optional<SystemTime> ToUtc(const std::optional<WrittenTime>& written) {
  if (!written) return std::nullopt;
  const WrittenTime& w = *written;
  if (w.year < kFirstFeedYear || w.year > kLastFeedYear || w.month < 1 || w.month > 12 ||
      w.day < 1 || w.day > 31 || w.hour > 23 || w.minute > 59 || w.second > 59) {
    return std::nullopt;
  }
  SystemTime time;
  time.year = static_cast<std::uint16_t>(w.year);
  time.month = static_cast<std::uint16_t>(w.month);
  time.day = static_cast<std::uint16_t>(w.day);
  time.hour = static_cast<std::uint16_t>(w.hour);
  time.minute = static_cast<std::uint16_t>(w.minute);
  time.second = static_cast<std::uint16_t>(w.second);
  const std::optional<Instant> local = ToInstant(time);
  if (!local) return std::nullopt;
  // The range holds for the time kept, too, so that its RFC 822 text always reads back.
  const std::optional<SystemTime> utc = FromInstant(*local - std::chrono::minutes{w.zoneMinutes});
  if (!utc || utc->year < kFirstFeedYear || utc->year > kLastFeedYear) return std::nullopt;
  return utc;
}

// Feed elements often carry the date on its own indented line.
std::string_view TrimWhiteSpace(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\r\n\f\v";
  const std::size_t start = text.find_first_not_of(kWhiteSpace);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kWhiteSpace) + 1 - start);
}

std::string Limited(const char* text, std::size_t limit) {
  return CopyTextA(text, static_cast<int>(std::min<std::size_t>(limit, INT_MAX)));
}

}  // namespace

void TimeStamp::Clear() {
  time_ = SystemTime();
  valid_ = false;
}

bool TimeStamp::Parse(std::string_view text) {
  if (text.empty()) return false;
  Clear();
  text = TrimWhiteSpace(text);
  std::optional<SystemTime> time = ToUtc(ReadRfc822Time(text));
  if (!time) time = ToUtc(ReadIso8601Time(text));
  if (!time) return false;
  time_ = *time;
  valid_ = true;
  return true;
}

bool TimeStamp::ParseWide(const OptionalText& text) { return text && Parse(ToNarrow(*text)); }

void TimeStamp::Set(const SystemTime& time) {
  const std::optional<Instant> instant = ToInstant(time);
  if (!instant) {
    Clear();
    return;
  }
  time_ = *FromInstant(*instant);
  valid_ = true;
}

std::int64_t TimeStamp::AsFileTime() const { return valid_ ? FileTimeOf(time_) : 0; }

std::string TimeStamp::FormatRfc822(std::size_t limit) const {
  if (!valid_) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d GMT", kDayNames[time_.dayOfWeek],
                time_.day, kMonthNames[time_.month - 1], time_.year, time_.hour, time_.minute,
                time_.second);
  return Limited(text, limit);
}

std::u16string TimeStamp::FormatRfc822Wide(std::size_t limit) const {
  return ToWide(FormatRfc822(limit));
}

std::string TimeStamp::FormatDisplay(std::size_t limit) const {
  if (!valid_) return {};
  const SystemTime local = ToLocal(time_);
  const int hour = local.hour % 12 == 0 ? 12 : local.hour % 12;
  char text[64];
  std::snprintf(text, sizeof text, "%d/%02d/%02d %d:%02d %s", local.month, local.day,
                local.year % 100, hour, local.minute, local.hour < 12 ? "AM" : "PM");
  return Limited(text, limit);
}

std::u16string TimeStamp::FormatDisplayWide(std::size_t limit) const {
  return ToWide(FormatDisplay(limit));
}

SystemTime TimeStamp::NowUtc() {
  const Instant now = std::chrono::floor<milliseconds>(ClockNow());
  return FromInstant(now).value_or(SystemTime());
}

bool TimeStamp::AddHours(SystemTime& time, int hours) {
  return AddSeconds(time, std::int64_t{hours} * 3600);
}

bool TimeStamp::AddSeconds(SystemTime& time, std::int64_t seconds) {
  const std::optional<Instant> instant = ToInstant(time);
  // Far beyond the years a time may have, and short of where the instant's count overflows.
  constexpr std::int64_t kBound = std::int64_t{400'000} * 366 * 86400;
  if (!instant || seconds > kBound || seconds < -kBound) return false;
  const std::optional<SystemTime> moved = FromInstant(*instant + std::chrono::seconds{seconds});
  if (!moved) return false;
  time = *moved;
  return true;
}

SystemTime TimeStamp::ToLocal(const SystemTime& utc) {
  const std::optional<Instant> instant = ToInstant(utc);
  if (!instant) return utc;
  // Counted in seconds: the clock's own time points, in nanoseconds, end in the year 2262.
  const std::time_t seconds = static_cast<std::time_t>(
      std::chrono::floor<std::chrono::seconds>(*instant).time_since_epoch().count());
  // localtime_r need not look at TZ or the system's zone again after the first call; tzset makes
  // a zone changed while the program runs count.
  tzset();
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return utc;
  SystemTime time;
  time.year = static_cast<std::uint16_t>(local.tm_year + 1900);
  time.month = static_cast<std::uint16_t>(local.tm_mon + 1);
  time.dayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
  time.day = static_cast<std::uint16_t>(local.tm_mday);
  time.hour = static_cast<std::uint16_t>(local.tm_hour);
  time.minute = static_cast<std::uint16_t>(local.tm_min);
  time.second = static_cast<std::uint16_t>(local.tm_sec);
  time.milliseconds = utc.milliseconds;
  return time;
}

std::int32_t TimeStamp::SecondsBetween(const SystemTime& a, const SystemTime& b) {
  const std::int64_t difference = FileTimeOf(a) / kTicksPerSecond - FileTimeOf(b) / kTicksPerSecond;
  // A difference beyond 68 years must not wrap round into a small or negative one.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, INT32_MIN, INT32_MAX));
}

}  // namespace tw
