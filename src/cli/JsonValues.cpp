#include "JsonValues.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

namespace {

struct EncodedCharacter {
  char32_t codePoint;
  std::size_t bytes;
};

// DEL, a C1 control or a bidirectional control (U+202A-U+202E, U+2066-U+2069) in UTF-8 at `at`.
std::optional<EncodedCharacter> InvisibleControlAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t offset) -> unsigned {
    return at + offset < text.size() ? static_cast<unsigned char>(text[at + offset]) : 0;
  };
  if (byte(0) == 0x7F) return EncodedCharacter{0x7F, 1};
  if (byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) return EncodedCharacter{byte(1), 2};
  const bool embeddingOrOverride = byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE;
  const bool isolate = byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9;
  if (byte(0) == 0xE2 && (embeddingOrOverride || isolate)) {
    return EncodedCharacter{0x2000 + ((byte(1) & 0x3F) << 6) + (byte(2) & 0x3F), 3};
  }
  return std::nullopt;
}

// The serialiser escapes the C0 controls only. The others, written raw, would steer a terminal
// that shows the output or reorder its line; they only ever stand inside strings.
std::string WithControlsEscaped(std::string_view json) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(json.size());
  for (std::size_t at = 0; at < json.size();) {
    const std::optional<EncodedCharacter> control = InvisibleControlAt(json, at);
    if (!control) {
      escaped += json[at++];
      continue;
    }
    escaped += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
      escaped += kHex[(control->codePoint >> shift) & 0xF];
    }
    at += control->bytes;
  }
  return escaped;
}

}  // namespace

nlohmann::ordered_json JsonText(const OptionalText& text) {
  if (!text) return nullptr;
  return ToNarrow(*text);
}

nlohmann::ordered_json JsonTime(const TimeStamp& time) {
  if (!time.IsValid()) return nullptr;
  return time.FormatRfc822();
}

bool PrintJsonLine(const nlohmann::ordered_json& value) {
  // Serialised before anything is written, so that a failure leaves no half object behind.
  const std::string line = WithControlsEscaped(value.dump()) + '\n';
  std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
  std::cout.flush();
  return static_cast<bool>(std::cout);
}

}  // namespace tw
