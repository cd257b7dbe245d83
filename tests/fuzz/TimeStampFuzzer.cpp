// Arbitrary bytes as a feed's date. Whatever reads as a time must format, and its RFC 822 text,
// which stored feeds and the read-state carry-over rely on, must read back as the same second.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "FuzzSupport.h"
#include "TimeStamp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A zone with daylight saving, so that the local display form meets its gaps and overlaps.
  setenv("TZ", "America/New_York", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = tw::fuzz::Bytes(data, size);
  tw::TimeStamp stamp;
  if (!stamp.Parse(bytes)) return 0;
  tw::fuzz::Require(stamp.IsValid(), "a date that reads is valid");
  const std::string written = stamp.FormatRfc822();
  tw::fuzz::Require(!written.empty(), "a valid date has an RFC 822 text");
  stamp.FormatDisplayWide();
  stamp.AsFileTime();

  tw::TimeStamp again;
  tw::fuzz::Require(again.Parse(written), "the RFC 822 text reads back");
  tw::SystemTime expected = stamp.Get();
  expected.milliseconds = 0;
  tw::SystemTime actual = again.Get();
  actual.milliseconds = 0;
  tw::fuzz::Require(actual == expected, "the RFC 822 text reads back as the same second");

  tw::SystemTime shifted = stamp.Get();
  tw::TimeStamp::AddHours(shifted, static_cast<int>(size % 100000) - 50000);
  return 0;
}
