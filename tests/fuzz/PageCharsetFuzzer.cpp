// Arbitrary bytes as a downloaded story: the first line is the answer's Content-Type, the rest the
// page. Whatever the page and its declarations say, what is kept must be UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "PageCharset.h"
#include "Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = tw::fuzz::Bytes(data, size);
  const std::size_t lineEnd = bytes.find('\n');
  const std::string_view contentType = bytes.substr(0, lineEnd);
  const std::string_view page =
      lineEnd == std::string_view::npos ? std::string_view() : bytes.substr(lineEnd + 1);
  tw::fuzz::Require(!tw::PageCharset(page, contentType).empty(), "a page has a character set");
  if (const std::optional<std::string> converted = tw::PageInUtf8(page, contentType)) {
    tw::fuzz::Require(tw::ToNarrow(tw::ToWide(*converted)) == *converted,
                      "a converted page is UTF-8");
  }
  return 0;
}
