/*
 * Exercises TimeStamp: parsing RFC 822 and ISO 8601 style texts into UTC fields, formatting them
 * back, converting to local time, and the arithmetic on SystemTime values. Tests build expected
 * fields with Time and get stamps from text through Parsed. Parsing and RFC 822 formatting are
 * repeated under several time zones to show that the zone has no influence, while the display
 * tests set a zone where the offset matters. The last test replaces the program clock with a fixed
 * one.
 */
#include "TimeStamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "Clock.h"
#include "ScopedEnv.h"

namespace tw {

// GoogleTest finds this by argument-dependent lookup when a comparison fails. That lookup does not
// reach into an unnamed namespace, so the function has to stand directly in tw.
void PrintTo(const SystemTime& t, std::ostream* os) {
  *os << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':'
      << t.second << '.' << t.milliseconds << " dow " << t.dayOfWeek;
}

namespace {

// Builds the fields without checking them, so tests can also make impossible times such as month
// 13 or 30 February. The day of the week counts from 0 for Sunday, and milliseconds come last so
// that they can be left out.
SystemTime Time(int year, int month, int day, int hour, int minute, int second, int dayOfWeek,
                int milliseconds = 0) {
  SystemTime t;
  t.year = static_cast<std::uint16_t>(year);
  t.month = static_cast<std::uint16_t>(month);
  t.dayOfWeek = static_cast<std::uint16_t>(dayOfWeek);
  t.day = static_cast<std::uint16_t>(day);
  t.hour = static_cast<std::uint16_t>(hour);
  t.minute = static_cast<std::uint16_t>(minute);
  t.second = static_cast<std::uint16_t>(second);
  t.milliseconds = static_cast<std::uint16_t>(milliseconds);
  return t;
}

// Uses EXPECT because the ASSERT macros need a function that returns void. A text that fails is
// reported here, and the caller then goes on with an invalid stamp.
TimeStamp Parsed(std::string_view text) {
  TimeStamp stamp;
  EXPECT_TRUE(stamp.Parse(text)) << text;
  return stamp;
}

// Parsing is pure arithmetic on the text; running it in zones with opposite daylight seasons
// shows any local time that leaks in.
const std::vector<std::string> kZones = {"UTC", "America/New_York", "Australia/Sydney"};

// Each text has to give the same UTC fields in every zone of kZones, whatever offset the text
// itself names.
TEST(TimeStampParse, ReadsBothFormsIntoUtc) {
  struct Case {
    std::string text;
    SystemTime utc;
  };
  // An offset is subtracted: 10:00 at +0530 is 04:30 UTC, and 22:40 at -01:01 is 23:41. PST is -8
  // hours, so 22:00 on 31 December 2005 becomes 06:00 on 1 January 2006. Unknown zone names and
  // missing ones count as UTC. Two-digit years 07 and 49 give 2007 and 2049, but 99 gives 1999.
  // Fractions of a second are dropped, so ".250" leaves no milliseconds.
  const std::vector<Case> cases = {
      {"Wed, 07 Mar 2007 10:00:00 GMT", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"Wed, 07 Mar 2007 10:00:00 EST", Time(2007, 3, 7, 15, 0, 0, 3)},
      {"Sat, 31 Dec 2005 22:00:00 PST", Time(2006, 1, 1, 6, 0, 0, 0)},
      {"Wed, 07 Mar 07 10:00:00 +0100", Time(2007, 3, 7, 9, 0, 0, 3)},
      {"Wed, 07 Mar 2007 10:00:00 -0500", Time(2007, 3, 7, 15, 0, 0, 3)},
      {"Wed, 07 Mar 2007 10:00:00 +0530", Time(2007, 3, 7, 4, 30, 0, 3)},
      {"Wed, 07 Mar 2007 10:00:00 +05:30", Time(2007, 3, 7, 4, 30, 0, 3)},
      {"Wed, 07 Mar 2007 22:40:00 -01:01", Time(2007, 3, 7, 23, 41, 0, 3)},
      {"07 Mar 2007 10:00 +05:30", Time(2007, 3, 7, 4, 30, 0, 3)},
      {"Wed, 07 Mar 2007 10:00:00 -0500 (EST)", Time(2007, 3, 7, 15, 0, 0, 3)},
      {"Sun, 01 Jul 2007 12:00:00 EDT", Time(2007, 7, 1, 16, 0, 0, 0)},
      {"Sun, 01 Jul 2007 12:00:00 CST", Time(2007, 7, 1, 18, 0, 0, 0)},
      {"Sun, 01 Jul 2007 12:00:00 CDT", Time(2007, 7, 1, 17, 0, 0, 0)},
      {"Sun, 01 Jul 2007 12:00:00 MST", Time(2007, 7, 1, 19, 0, 0, 0)},
      {"Sun, 01 Jul 2007 12:00:00 MDT", Time(2007, 7, 1, 18, 0, 0, 0)},
      {"Sun, 01 Jul 2007 12:00:00 PDT", Time(2007, 7, 1, 19, 0, 0, 0)},
      {"Wed, 07 Mar 2007 10:00:00 UT", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"Wed, 07 Mar 2007 10:00:00 Z", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"Wed, 07 Mar 2007 10:00:00 A", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"Wed, 07 Mar 2007 10:00:00 XYZ", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"Wed, 07 Mar 2007 10:00:00", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"wed, 07 mar 2007 10:00:00 est", Time(2007, 3, 7, 15, 0, 0, 3)},
      {"Wed, 07 Mar 2007 10:00 EST", Time(2007, 3, 7, 15, 0, 0, 3)},
      {"Wed, 07 March 2007 10:00:00 GMT", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"07 Mar 2007 10:00:00 GMT", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"07 Mar 2007 10:00 +0100", Time(2007, 3, 7, 9, 0, 0, 3)},
      {"Fri, 31 Dec 1999 23:59:59 GMT", Time(1999, 12, 31, 23, 59, 59, 5)},
      {"Fri, 31 Dec 99 23:59:59 GMT", Time(1999, 12, 31, 23, 59, 59, 5)},
      {"Sun, 07 Mar 49 10:00:00 GMT", Time(2049, 3, 7, 10, 0, 0, 0)},
      {"Fri, 29 Feb 2008 12:00:00 GMT", Time(2008, 2, 29, 12, 0, 0, 5)},
      {"Thu, 01 Jan 1970 00:00:00 -0100", Time(1970, 1, 1, 1, 0, 0, 4)},
      // The day name of the text is not trusted.
      {"Mon, 07 Mar 2007 10:00:00 GMT", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"\n\t\tWed, 07 Mar 2007 10:00:00 EST\n\t", Time(2007, 3, 7, 15, 0, 0, 3)},
      {"2007-03-07T10:00:00Z", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"2007-03-07T10:00:00z", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"2007-03-07T10:00:00+05:00", Time(2007, 3, 7, 5, 0, 0, 3)},
      {"2007-03-07T10:00:00.250Z", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"2007-03-07T10:00:00+0530", Time(2007, 3, 7, 4, 30, 0, 3)},
      {"2007-03-07T10:00:00.250-03:30", Time(2007, 3, 7, 13, 30, 0, 3)},
      {"2007-03-07T10:00:00 +05", Time(2007, 3, 7, 5, 0, 0, 3)},
      {"2007-03-07T10:00:00", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"2007-03-07T10:00Z", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"07-03-07T10:00:00Z", Time(2007, 3, 7, 10, 0, 0, 3)},
      {"  2007-03-07T00:30:00+01:00", Time(2007, 3, 6, 23, 30, 0, 2)},
      {"2007-03-07T23:30:00-01:00", Time(2007, 3, 8, 0, 30, 0, 4)},
      {"2003-12-31", Time(2003, 12, 31, 0, 0, 0, 3)},
      {"2004-07-08 23:56:58", Time(2004, 7, 8, 23, 56, 58, 4)},
      {"2004-07-08 23:56:58-05:00", Time(2004, 7, 9, 4, 56, 58, 5)},
      // The "T" of the zone's name is no time mark.
      {"2004-07-08 23:56:58 PST", Time(2004, 7, 9, 7, 56, 58, 5)},
  };
  for (const std::string& zone : kZones) {
    test::ScopedTimeZone timeZone(zone);
    for (const Case& c : cases) {
      // A new stamp for each text, so that a value left from the row before cannot hide a failure.
      TimeStamp stamp;
      EXPECT_TRUE(stamp.Parse(c.text)) << c.text << " in " << zone;
      EXPECT_TRUE(stamp.IsValid()) << c.text << " in " << zone;
      EXPECT_EQ(stamp.Get(), c.utc) << c.text << " in " << zone;
    }
  }
}

TEST(TimeStampParse, RejectsTextsThatAreNoCalendarTime) {
  // The accepted years run from 1970 to 9999, and the limit applies to the UTC result as well.
  // 01:00 at +0200 on 1 January 1970 is 23:00 on 31 December 1969, and 23:00 at -05:00 on the last
  // day of 9999 falls in the year 10000.
  const std::vector<std::string> texts = {
      "2007-3-7",
      "2007-03-07x",
      "Fri, 30 Feb 2007 10:00:00 GMT",
      "Thu, 29 Feb 2007 10:00:00 GMT",
      "Wed, 00 Mar 2007 10:00:00 GMT",
      "Wed, 32 Mar 2007 10:00:00 GMT",
      "Wed, 07 Mar 2007 25:00:00 GMT",
      "Wed, 07 Mar 2007 10:60:00 GMT",
      "Wed, 07 Mar 2007 10:00:60 GMT",
      "Wed, 07 Foo 2007 10:00:00 GMT",
      "Wed, 07 Mar",
      "Wed, 07 Mar 50 10:00:00 GMT",
      "Wed, 31 Dec 1969 23:59:59 GMT",
      "Sat, 01 Jan 10000 00:00:00 GMT",
      // In range as written, out of it in UTC: its RFC 822 text would not read back.
      "Thu, 01 Jan 1970 01:00:00 +0200",
      "9999-12-31T23:00:00-05:00",
      "Wed, 07 Mar 99999999999999999999 10:00:00 GMT",
      "Wed, 7\tMar\t2007\t10:00:00\tGMT",
      "2007-02-30T10:00:00Z",
      "2007-13-01T10:00:00Z",
      "2007-03-07T24:00:00Z",
      "T10:00:00Z",
      "Today",
      "   ",
      // Cut to its first 519 characters, the day is all zeros.
      "Wed, " + std::string(600, '0') + "7 Mar 2007 10:00:00 GMT",
  };
  for (const std::string& text : texts) {
    TimeStamp stamp;
    // Starts from a valid time, since a new stamp is invalid anyway and would not show that a
    // failed parse clears the old value.
    stamp.Set(Time(2001, 1, 1, 0, 0, 0, 1));
    EXPECT_FALSE(stamp.Parse(text)) << text;
    EXPECT_FALSE(stamp.IsValid()) << text;
    EXPECT_EQ(stamp.Get(), SystemTime()) << text;
  }
}

// Very long words must neither fail the parse nor disturb the fields around them. 5000 letters in
// the zone's place are an unknown zone and read as UTC; 600 letters in place of the day name are
// ignored, and the EST after them still counts.
TEST(TimeStampParse, LongFieldsAreReadSafely) {
  EXPECT_EQ(Parsed("Wed, 07 Mar 2007 10:00:00 " + std::string(5000, 'X')).Get(),
            Time(2007, 3, 7, 10, 0, 0, 3));
  EXPECT_EQ(Parsed(std::string(600, 'W') + ", 07 Mar 2007 10:00:00 EST").Get(),
            Time(2007, 3, 7, 15, 0, 0, 3));
}

// Empty or absent text returns false but leaves the stamp alone, so a false result does not by
// itself mean that the stamp is invalid. Text that is present but unreadable clears it.
TEST(TimeStampParse, EmptyTextKeepsTheValueAndOtherTextClearsIt) {
  const SystemTime kept = Time(2007, 3, 7, 10, 0, 0, 3);
  TimeStamp stamp = Parsed("Wed, 07 Mar 2007 10:00:00 GMT");
  EXPECT_FALSE(stamp.Parse(""));
  EXPECT_FALSE(stamp.ParseWide(std::nullopt));
  EXPECT_FALSE(stamp.ParseWide(u""));
  EXPECT_TRUE(stamp.IsValid());
  EXPECT_EQ(stamp.Get(), kept);

  // The wide form has to cope with characters outside ASCII, which no accepted date contains.
  EXPECT_FALSE(stamp.ParseWide(u"n\u00e4chste Woche"));
  EXPECT_FALSE(stamp.IsValid());
  EXPECT_EQ(stamp.Get(), SystemTime());

  // Equal to kept, which has zero milliseconds, because parsing drops the fraction.
  EXPECT_TRUE(stamp.ParseWide(u"2007-03-07T10:00:00.250Z"));
  EXPECT_EQ(stamp.Get(), kept);
}

TEST(TimeStampSet, KeepsOnlyCalendarTimesAndRecomputesTheDayOfWeek) {
  TimeStamp stamp;
  // The given day of the week, 6, is wrong: 7 March 2007 was a Wednesday, so 3 comes back. Unlike
  // Parse, Set keeps the 250 milliseconds.
  stamp.Set(Time(2007, 3, 7, 10, 0, 0, 6, 250));
  EXPECT_TRUE(stamp.IsValid());
  EXPECT_EQ(stamp.Get(), Time(2007, 3, 7, 10, 0, 0, 3, 250));

  // An impossible date does not leave the earlier value in place; the stamp is cleared.
  stamp.Set(Time(2007, 2, 30, 10, 0, 0, 5));
  EXPECT_FALSE(stamp.IsValid());
  EXPECT_EQ(stamp.Get(), SystemTime());
}

// The day has no leading zero, yet the parser has to accept the text again, which the round trip
// at the end of the loop checks. Changing one side of the format means changing the other.
TEST(TimeStampFormat, Rfc822IsUtcWithAnUnpaddedDay) {
  struct Case {
    std::string text;
    std::string rfc822;
  };
  const std::vector<Case> cases = {
      {"Wed, 07 Mar 2007 10:00:00 EST", "Wed, 7 Mar 2007 15:00:00 GMT"},
      {"Fri, 31 Dec 1999 23:59:59 GMT", "Fri, 31 Dec 1999 23:59:59 GMT"},
      {"2007-03-07T00:30:05+01:00", "Tue, 6 Mar 2007 23:30:05 GMT"},
  };
  for (const std::string& zone : kZones) {
    test::ScopedTimeZone timeZone(zone);
    for (const Case& c : cases) {
      const TimeStamp stamp = Parsed(c.text);
      EXPECT_EQ(stamp.FormatRfc822(), c.rfc822) << c.text << " in " << zone;
      EXPECT_EQ(stamp.FormatRfc822Wide(), ToWide(c.rfc822)) << c.text << " in " << zone;
      // Equality holds because these stamps carry no milliseconds; the text has no place for them.
      EXPECT_EQ(Parsed(stamp.FormatRfc822()), stamp) << c.text << " in " << zone;
    }
  }
}

TEST(TimeStampFormat, LimitCutsAndInvalidValuesAreEmpty) {
  const TimeStamp stamp = Parsed("Wed, 07 Mar 2007 21:05:00 GMT");
  // The limit counts characters and cuts wherever it falls, here after the month, so a shortened
  // text is not meant to be parsed again.
  EXPECT_EQ(stamp.FormatRfc822(10), "Wed, 7 Mar");
  EXPECT_EQ(stamp.FormatRfc822Wide(10), u"Wed, 7 Mar");
  EXPECT_EQ(stamp.FormatDisplay(6), "3/07/0");
  EXPECT_EQ(stamp.FormatDisplayWide(6), u"3/07/0");
  EXPECT_EQ(stamp.FormatRfc822(0), "");

  const TimeStamp invalid;
  EXPECT_EQ(invalid.FormatRfc822(), "");
  EXPECT_EQ(invalid.FormatRfc822Wide(), u"");
  EXPECT_EQ(invalid.FormatDisplay(), "");
  EXPECT_EQ(invalid.FormatDisplayWide(), u"");
}

// Month and hour are written without a leading zero, day and minute with one, and the year with
// its last two digits. Hour 0 is 12 AM and hour 12 is 12 PM. The year 5007 therefore looks like
// 2007 in this form.
TEST(TimeStampFormat, DisplayUsesATwelveHourClock) {
  struct Case {
    std::string utc;
    std::string display;
  };
  const std::vector<Case> cases = {
      {"2007-03-07T21:05:00Z", "3/07/07 9:05 PM"},  {"2007-03-07T00:00:00Z", "3/07/07 12:00 AM"},
      {"2007-03-07T00:59:00Z", "3/07/07 12:59 AM"}, {"2007-03-07T11:59:00Z", "3/07/07 11:59 AM"},
      {"2007-03-07T12:00:00Z", "3/07/07 12:00 PM"}, {"1999-12-31T13:01:00Z", "12/31/99 1:01 PM"},
      {"2000-01-01T09:00:00Z", "1/01/00 9:00 AM"},
      // Beyond the range of the system clock's nanosecond time points.
      {"5007-03-07T10:00:00Z", "3/07/07 10:00 AM"}, {"9999-12-31T23:59:00Z", "12/31/99 11:59 PM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parsed(c.utc).FormatDisplay(), c.display) << c.utc;
    EXPECT_EQ(Parsed(c.utc).FormatDisplayWide(), ToWide(c.display)) << c.utc;
  }
}

// The offset belongs to the instant being shown, not to the present. New York is at -5 on 7 March
// 2007 and at -4 in July, while Sydney goes from +11 to +10. Kolkata's +5:30 turns 18:45 into
// 12:15 AM of the next day, so the date has to move along with the hour.
TEST(TimeStampFormat, DisplayUsesTheLocalOffsetOfThatInstant) {
  struct Case {
    std::string zone;
    std::string utc;
    std::string display;
  };
  const std::vector<Case> cases = {
      {"America/New_York", "2007-03-07T10:00:00Z", "3/07/07 5:00 AM"},
      {"America/New_York", "2007-07-01T12:00:00Z", "7/01/07 8:00 AM"},
      {"America/New_York", "2007-03-07T03:00:00Z", "3/06/07 10:00 PM"},
      {"Australia/Sydney", "2007-03-07T10:00:00Z", "3/07/07 9:00 PM"},
      {"Australia/Sydney", "2007-07-01T12:00:00Z", "7/01/07 10:00 PM"},
      {"Australia/Sydney", "2007-12-31T13:30:00Z", "1/01/08 12:30 AM"},
      {"Asia/Kolkata", "2007-03-07T10:00:00Z", "3/07/07 3:30 PM"},
      {"Asia/Kolkata", "2007-03-07T18:45:00Z", "3/08/07 12:15 AM"},
  };
  for (const Case& c : cases) {
    test::ScopedTimeZone timeZone(c.zone);
    EXPECT_EQ(Parsed(c.utc).FormatDisplay(), c.display) << c.utc << " in " << c.zone;
  }
}

// Five hours back from 03:00 reaches 22:00 of the day before, so the day of the week goes from 3
// to 2 as well.
TEST(TimeStampToLocal, GivesTheLocalFieldsAndKeepsTheMilliseconds) {
  test::ScopedTimeZone timeZone("America/New_York");
  EXPECT_EQ(TimeStamp::ToLocal(Time(2007, 3, 7, 3, 0, 0, 3, 250)),
            Time(2007, 3, 6, 22, 0, 0, 2, 250));
  EXPECT_EQ(TimeStamp::ToLocal(Time(2007, 7, 1, 12, 0, 0, 0)), Time(2007, 7, 1, 8, 0, 0, 0));
}

TEST(TimeStampAddHours, NormalisesTheFieldsAcrossBoundaries) {
  struct Case {
    SystemTime start;
    int hours;
    SystemTime result;
  };
  // Adding zero hours still corrects a wrong day of the week, here from 6 to 3. The last row adds
  // 366 days because the span includes 29 February 2008, and so lands on the same date a year
  // later.
  const std::vector<Case> cases = {
      {Time(2007, 12, 31, 23, 0, 0, 1), 1, Time(2008, 1, 1, 0, 0, 0, 2)},
      {Time(2008, 2, 28, 23, 0, 0, 4), 1, Time(2008, 2, 29, 0, 0, 0, 5)},
      {Time(2008, 3, 1, 0, 0, 0, 6), -1, Time(2008, 2, 29, 23, 0, 0, 5)},
      {Time(2007, 3, 7, 10, 0, 0, 6, 250), 0, Time(2007, 3, 7, 10, 0, 0, 3, 250)},
      {Time(2007, 3, 7, 10, 0, 0, 3), 24 * 366, Time(2008, 3, 7, 10, 0, 0, 5)},
  };
  for (const Case& c : cases) {
    SystemTime time = c.start;
    EXPECT_TRUE(TimeStamp::AddHours(time, c.hours)) << c.hours;
    EXPECT_EQ(time, c.result) << c.hours;
  }

  // One hour more would carry the first time into the year 30828; the other two are no valid times
  // to begin with. In each case the argument has to come back untouched, so a caller may go on
  // using it after a false result.
  for (const SystemTime& rejected :
       {Time(30827, 12, 31, 23, 0, 0, 0), Time(2007, 13, 1, 0, 0, 0, 0),
        Time(2007, 3, 7, 24, 0, 0, 0)}) {
    SystemTime time = rejected;
    EXPECT_FALSE(TimeStamp::AddHours(time, 1));
    EXPECT_EQ(time, rejected);
  }
}

// The unit is 100 nanoseconds, so 250 milliseconds add 2,500,000. 10:00 EST is five hours later
// than 10:00 GMT and gives the larger number. An invalid stamp gives 0.
TEST(TimeStampFileTime, CountsHundredNanosecondsFrom1601) {
  EXPECT_EQ(Parsed("1970-01-01T00:00:00Z").AsFileTime(), 116'444'736'000'000'000);
  EXPECT_EQ(Parsed("2007-03-07T10:00:00Z").AsFileTime(), 128'177'352'000'000'000);
  TimeStamp withMilliseconds;
  withMilliseconds.Set(Time(2007, 3, 7, 10, 0, 0, 3, 250));
  EXPECT_EQ(withMilliseconds.AsFileTime(), 128'177'352'002'500'000);
  EXPECT_LT(Parsed("Wed, 07 Mar 2007 10:00:00 GMT").AsFileTime(),
            Parsed("Wed, 07 Mar 2007 10:00:00 EST").AsFileTime());
  EXPECT_EQ(TimeStamp().AsFileTime(), 0);
}

TEST(TimeStampSecondsBetween, CountsWholeSecondsAndSaturates) {
  const SystemTime morning = Time(2007, 3, 7, 10, 0, 0, 3, 900);
  const SystemTime justBefore = Time(2007, 3, 7, 9, 59, 59, 3, 100);
  EXPECT_EQ(TimeStamp::SecondsBetween(morning, justBefore), 1);
  EXPECT_EQ(TimeStamp::SecondsBetween(justBefore, morning), -1);
  // Milliseconds are left out before subtracting: counting them, the gap from 10:00:00.900 to
  // 10:00:00.000 a day later would be 86,399.1 seconds and not a full day.
  EXPECT_EQ(TimeStamp::SecondsBetween(Time(2007, 3, 8, 10, 0, 0, 4), morning), 86'400);
  // Never-set times and far-apart ones must not wrap into a small or negative difference.
  EXPECT_EQ(TimeStamp::SecondsBetween(morning, SystemTime()), INT32_MAX);
  EXPECT_EQ(TimeStamp::SecondsBetween(SystemTime(), morning), INT32_MIN);
  // A hundred years are more than three billion seconds, past the largest 32-bit value of
  // 2,147,483,647.
  EXPECT_EQ(TimeStamp::SecondsBetween(Time(2107, 3, 7, 10, 0, 0, 1), morning), INT32_MAX);
}

TEST(TimeStampNowUtc, ReadsTheProgramClock) {
  using namespace std::chrono;
  {
    // The fixed clock holds until its scope ends. Advancing it by 14 hours from 10:00 reaches
    // midnight, so the date and the day of the week change while the 250 milliseconds stay.
    ScopedFixedClock clock(sys_days{2007y / 3 / 7} + 10h + 250ms);
    EXPECT_EQ(TimeStamp::NowUtc(), Time(2007, 3, 7, 10, 0, 0, 3, 250));
    clock.Advance(14h);
    EXPECT_EQ(TimeStamp::NowUtc(), Time(2007, 3, 8, 0, 0, 0, 4, 250));
    {
      // Fixed clocks nest: the inner one takes over for its own scope, and afterwards the outer
      // one is back with its advanced time.
      ScopedFixedClock inner(sys_days{2030y / 1 / 1});
      EXPECT_EQ(TimeStamp::NowUtc(), Time(2030, 1, 1, 0, 0, 0, 2));
    }
    EXPECT_EQ(TimeStamp::NowUtc(), Time(2007, 3, 8, 0, 0, 0, 4, 250));
  }
  TimeStamp system;
  // Outside the scope the system clock counts again. Set also checks that NowUtc gave a real
  // calendar time, since anything else would clear the stamp and make the difference below huge.
  system.Set(TimeStamp::NowUtc());
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // std::tm counts years from 1900 and months from 0; its weekday already starts with 0 for
  // Sunday.
  const SystemTime expected = Time(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                   utc.tm_min, utc.tm_sec, utc.tm_wday);
  // The two clock readings are taken one after the other, so a few seconds are allowed for a slow
  // machine.
  EXPECT_LE(std::abs(TimeStamp::SecondsBetween(system.Get(), expected)), 5);
}

}  // namespace
}  // namespace tw
