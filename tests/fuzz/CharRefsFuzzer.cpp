// Arbitrary UTF-16 code units, lone surrogates included, through the decoding of numeric
// character references that every description goes through before its pictures are looked for.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text = tw::fuzz::CodeUnits(tw::fuzz::Bytes(data, size));
  const std::size_t before = text.size();
  tw::DecodeCharRefs(text);
  // Every reference is at least "&#N;" and leaves one unit at most.
  tw::fuzz::Require(text.size() <= before, "decoding never lengthens a text");
  return 0;
}
