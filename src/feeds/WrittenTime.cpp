#include "WrittenTime.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Text.h"

namespace tw {

namespace {

// Only space, comma and colon part the fields of an RFC 822 date; a tab is part of a field.
constexpr std::string_view kSeparators = " ,:";
// A numeric zone is one field, colon included: split at its colon, "+05:30" would lose its
// minutes.
constexpr std::string_view kZoneSeparators = " ,";
// Longer fields are cut; nothing of a date needs more.
constexpr std::size_t kFieldLimit = 519;
// Above every range a field is checked against; reading stops growing there, so that a long run
// of digits cannot overflow.
constexpr int kNumberCap = 1'000'000;

struct Zone {
  const char* name;
  int minutes;  // ahead of UTC
};

// Daylight zones carry their own offset: the machine's daylight state says nothing about a date
// written in another season or another country.
constexpr std::array<Zone, 11> kZones = {{{"GMT", 0},
                                          {"UT", 0},
                                          {"Z", 0},
                                          {"EST", -5 * 60},
                                          {"EDT", -4 * 60},
                                          {"CST", -6 * 60},
                                          {"CDT", -5 * 60},
                                          {"MST", -7 * 60},
                                          {"MDT", -6 * 60},
                                          {"PST", -8 * 60},
                                          {"PDT", -7 * 60}}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithDigit(std::string_view text) { return !text.empty() && IsDigit(text.front()); }

// Leading digits, as atoi reads them; 0 when there are none.
int LeadingNumber(std::string_view text) {
  int value = 0;
  for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i) {
    value = std::min(value * 10 + (text[i] - '0'), kNumberCap);
  }
  return value;
}

int WidenYear(int year) {
  if (year < 50) return year + 2000;
  if (year < 100) return year + 1900;
  return year;
}

// A year with no digits stays 0, which no check lets through, rather than becoming 2000.
int ReadYear(std::string_view field) {
  return StartsWithDigit(field) ? WidenYear(LeadingNumber(field)) : 0;
}

// Feeds write "Mar" and "March" alike, so the first three letters decide.
std::optional<int> MonthFromName(std::string_view field) {
  if (field.size() < 3) return std::nullopt;
  for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
    if (SameTextA(field.substr(0, 3), kMonthNames[i])) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

// "+0100", "-05:00", "+0530", "+05"; empty for anything else.
std::optional<int> NumericOffsetMinutes(std::string_view zone) {
  if (zone.empty() || (zone[0] != '+' && zone[0] != '-')) return std::nullopt;
  std::string digits(zone.substr(1));
  if (digits.size() == 5 && digits[2] == ':') digits.erase(2, 1);
  if ((digits.size() != 2 && digits.size() != 4) ||
      !std::all_of(digits.begin(), digits.end(), IsDigit)) {
    return std::nullopt;
  }
  const int hours = LeadingNumber(std::string_view(digits).substr(0, 2));
  const int minutes = LeadingNumber(std::string_view(digits).substr(2));
  if (hours > 23 || minutes > 59) return std::nullopt;
  const int offset = hours * 60 + minutes;
  return zone[0] == '-' ? -offset : offset;
}

// Unknown names, military letters and an absent zone all count as UTC.
int ZoneMinutes(std::string_view zone) {
  if (const auto offset = NumericOffsetMinutes(zone)) return *offset;
  for (const Zone& known : kZones) {
    if (SameTextA(zone, known.name)) return known.minutes;
  }
  return 0;
}

bool IsSign(char c) { return c == '+' || c == '-'; }

std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = text.find_first_not_of(kSeparators);
  while (start != std::string_view::npos) {
    const std::string_view separators = IsSign(text[start]) ? kZoneSeparators : kSeparators;
    const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
    fields.push_back(text.substr(start, std::min(end - start, kFieldLimit)));
    start = text.find_first_not_of(kSeparators, end);
  }
  return fields;
}

// Successive runs of digits in a text, everything between them skipped.
class DigitRuns {
public:
  explicit DigitRuns(std::string_view text) : text_(text) {}

  std::optional<int> Next() {
    const auto start = std::find_if(text_.begin() + position_, text_.end(), IsDigit);
    if (start == text_.end()) return std::nullopt;
    const auto end = std::find_if_not(start, text_.end(), IsDigit);
    position_ = static_cast<std::size_t>(end - text_.begin());
    return LeadingNumber(std::string_view(start, end));
  }

private:
  std::string_view text_;
  std::size_t position_ = 0;
};

bool StartsZone(char c) { return IsSign(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "2003-12-31": the date of the W3C profile, four digits for the year and two for the others.
bool StartsWithFullDate(std::string_view text) {
  constexpr std::string_view kShape = "dddd-dd-dd";
  if (text.size() < kShape.size()) return false;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] == 'd' ? !IsDigit(text[i]) : text[i] != kShape[i]) return false;
  }
  return true;
}

// Where the time part begins: after the "T", or after the space that feeds write instead of it
// ('2004-07-08 23:56:58'). A full date alone is that day at midnight. None when no time can be
// found.
std::optional<std::size_t> TimeMark(std::string_view text) {
  if (StartsWithFullDate(text)) {
    constexpr std::size_t kDateSize = 10;
    if (text.size() == kDateSize || text[kDateSize] == ' ') return kDateSize;
  }
  const std::size_t mark = text.find('T');
  if (mark == std::string_view::npos) return std::nullopt;
  return mark;
}

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') + 1 - start);
}

}  // namespace

std::optional<WrittenTime> ReadRfc822Time(std::string_view text) {
  const std::vector<std::string_view> fields = SplitFields(text);
  // The day name may be left out; a date that starts with a number starts with the day.
  std::size_t next = !fields.empty() && StartsWithDigit(fields.front()) ? 0 : 1;
  const auto take = [&]() -> std::string_view {
    return next < fields.size() ? fields[next++] : std::string_view();
  };
  WrittenTime time;
  time.day = LeadingNumber(take());
  const std::optional<int> month = MonthFromName(take());
  if (!month) return std::nullopt;
  time.month = *month;
  time.year = ReadYear(take());
  time.hour = LeadingNumber(take());
  time.minute = LeadingNumber(take());
  // Without seconds the zone comes right after the minutes.
  std::string_view field = take();
  if (StartsWithDigit(field)) {
    time.second = LeadingNumber(field);
    field = take();
  }
  time.zoneMinutes = ZoneMinutes(field);
  return time;
}

std::optional<WrittenTime> ReadIso8601Time(std::string_view text) {
  const std::optional<std::size_t> timeMark = TimeMark(text);
  if (!timeMark) return std::nullopt;
  WrittenTime time;
  DigitRuns date(text.substr(0, *timeMark));
  if (const auto year = date.Next()) time.year = WidenYear(*year);
  time.month = date.Next().value_or(0);
  time.day = date.Next().value_or(0);

  const std::string_view rest = text.substr(std::min(*timeMark + 1, text.size()));
  // The zone starts at its sign or letter; the digits of a fraction of a second come before it
  // and are passed over as a fourth run.
  const std::size_t zoneStart =
      static_cast<std::size_t>(std::find_if(rest.begin(), rest.end(), StartsZone) - rest.begin());
  DigitRuns clock(rest.substr(0, zoneStart));
  time.hour = clock.Next().value_or(0);
  time.minute = clock.Next().value_or(0);
  time.second = clock.Next().value_or(0);
  time.zoneMinutes = ZoneMinutes(TrimSpaces(rest.substr(zoneStart)));
  return time;
}

}  // namespace tw
