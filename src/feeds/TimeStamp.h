#pragma once

// A calendar time in UTC with a valid flag: feed dates are parsed into it once, and it is formatted
// as RFC 822 for files and in a short local form for the screens.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Text.h"

namespace tw {

// The field order of the phone platform's calendar record, which stored values still follow.
struct SystemTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t dayOfWeek = 0;  // 0 = Sunday
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t milliseconds = 0;

  friend bool operator==(const SystemTime&, const SystemTime&) = default;
};

class TimeStamp {
public:
  void Clear();
  // An empty text returns false and leaves the value as it was; any other text clears it first.
  bool Parse(std::string_view text);
  bool ParseWide(const OptionalText& text);
  void Set(const SystemTime& time);
  SystemTime Get() const { return time_; }
  bool IsValid() const { return valid_; }

  // 100-nanosecond intervals since 1 January 1601 UTC; orders items by date.
  std::int64_t AsFileTime() const;

  // "Wed, 7 Mar 2007 10:00:00 GMT"; empty for an invalid value.
  std::string FormatRfc822(std::size_t limit = 519) const;
  std::u16string FormatRfc822Wide(std::size_t limit = 519) const;
  // Local time as "3/07/07 9:05 PM"; empty for an invalid value.
  std::string FormatDisplay(std::size_t limit = 519) const;
  std::u16string FormatDisplayWide(std::size_t limit = 519) const;

  static SystemTime NowUtc();
  // Normalises the fields and recomputes the day of the week; false when the result is not a
  // calendar time the program accepts.
  static bool AddHours(SystemTime& time, int hours);
  static bool AddSeconds(SystemTime& time, std::int64_t seconds);
  // The local time in force at that instant (from the TZ rules of the machine).
  static SystemTime ToLocal(const SystemTime& utc);
  static std::int32_t SecondsBetween(const SystemTime& a, const SystemTime& b);

  friend bool operator==(const TimeStamp&, const TimeStamp&) = default;

private:
  SystemTime time_;
  bool valid_ = false;
};

}  // namespace tw
