// Arbitrary UTF-16 code units, lone surrogates included, through the decoding of character
// references: the numeric references that every description goes through before its pictures
// are looked for, and every reference of the titles the screens show.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "HtmlEscape.h"
#include "Text.h"

namespace {

bool HasLoneSurrogate(const std::u16string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
        text[at + 1] <= 0xDFFF) {
      ++at;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string input = tw::fuzz::CodeUnits(tw::fuzz::Bytes(data, size));
  std::u16string text = input;
  tw::DecodeCharRefs(text);
  // Every reference is at least "&#N;" and leaves one unit at most.
  tw::fuzz::Require(text.size() <= input.size(), "decoding never lengthens a text");

  const std::u16string title = tw::DecodeHtmlText(input);
  // A named reference leaves one unit for three or more, a numeric one two units at most for
  // four or more.
  tw::fuzz::Require(title.size() <= input.size(), "decoding a title never lengthens it");
  tw::fuzz::Require(!HasLoneSurrogate(title), "a decoded title is whole UTF-16");
  tw::fuzz::Require(tw::DecodeHtmlText(tw::EscapeHtml(title)) == title,
                    "an escaped title decodes to itself");
  return 0;
}
