#pragma once

// The fields of a feed date as its text writes them, read from the RFC 822 form of RSS or the ISO
// 8601 form of Atom. Nothing here checks ranges or the calendar: TimeStamp decides whether the
// fields make a date.

#include <array>
#include <optional>
#include <string_view>

namespace tw {

inline constexpr std::array<const char*, 12> kMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr std::array<const char*, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};

struct WrittenTime {
  int year = 0;  // two-digit years already widened: 00-49 are 2000-2049, 50-99 are 1950-1999
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int zoneMinutes = 0;  // how far the written time is ahead of UTC
};

// 'Wed, 07 Mar 2007 10:00:00 GMT', also without the day name or without the seconds. Empty when
// the month is not one of the twelve names.
std::optional<WrittenTime> ReadRfc822Time(std::string_view text);

// '2007-03-07T10:00:00.250+05:00', also '2007-03-07 10:00:00' and '2007-03-07' (midnight).
// Empty when no time part can be found.
std::optional<WrittenTime> ReadIso8601Time(std::string_view text);

}  // namespace tw
