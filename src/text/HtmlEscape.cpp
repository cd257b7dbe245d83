#include "HtmlEscape.h"

#include <array>
#include <optional>

#include "HtmlEntities.h"

namespace tw {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCharacter = 0x10FFFF;
// Past any entity's name and any number a feed writes with its leading zeros.
constexpr std::size_t kLongestReference = 32;

// What windows-1252 puts at 128-159, where Unicode has control characters; 0 where it has none.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t CharacterOfNumber(char32_t number) {
  if (number == u'\t' || number == u'\n' || number == u'\f' || number == u'\r') return u' ';
  if (number >= 0x80 && number <= 0x9F) {
    const char16_t character = kWindows1252High[number - 0x80];
    return character != 0 ? character : kReplacement;
  }
  // A surrogate is kept for the one beside it: some feeds write a character beyond 0xFFFF as the
  // references of its two halves. One left alone is replaced at the end.
  const bool control = number < 0x20 || number == 0x7F;
  return control || number > kLastCharacter ? kReplacement : number;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void ReplaceLoneSurrogates(std::u16string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
      ++at;
    } else if (IsHighSurrogate(text[at]) || IsLowSurrogate(text[at])) {
      text[at] = static_cast<char16_t>(kReplacement);
    }
  }
}

int DigitValue(char16_t unit, int base) {
  int value = 99;
  if (unit >= u'0' && unit <= u'9') value = unit - u'0';
  if (unit >= u'a' && unit <= u'f') value = unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') value = unit - u'A' + 10;
  return value < base ? value : -1;
}

// "8217" or "x2019"; none unless every unit after the "x" is a digit of its base.
std::optional<char32_t> NumericCharacter(std::u16string_view number) {
  int base = 10;
  if (!number.empty() && (number.front() == u'x' || number.front() == u'X')) {
    base = 16;
    number.remove_prefix(1);
  }
  if (number.empty()) return std::nullopt;
  char32_t value = 0;
  for (const char16_t unit : number) {
    const int digit = DigitValue(unit, base);
    if (digit < 0) return std::nullopt;
    // Beyond Unicode is beyond Unicode however far: the value stops growing there.
    value = value > kLastCharacter ? value : value * base + static_cast<char32_t>(digit);
  }
  return CharacterOfNumber(value);
}

struct Reference {
  char32_t character;
  // From behind the "&" up to and with the ";".
  std::size_t length;
};

// The reference that the text behind an "&" starts with; none when it starts none.
std::optional<Reference> ReadReference(std::u16string_view rest) {
  const std::size_t end = rest.substr(0, kLongestReference).find(u';');
  if (end == std::u16string_view::npos || end == 0) return std::nullopt;
  const std::u16string_view body = rest.substr(0, end);
  const std::optional<char32_t> character =
      body.front() == u'#' ? NumericCharacter(body.substr(1)) : NamedCharacter(body);
  if (!character) return std::nullopt;
  return Reference{*character, end + 1};
}

void AppendCharacter(std::u16string& text, char32_t character) {
  if (character <= 0xFFFF) {
    text += static_cast<char16_t>(character);
    return;
  }
  character -= 0x10000;
  text += static_cast<char16_t>(0xD800 + (character >> 10));
  text += static_cast<char16_t>(0xDC00 + (character & 0x3FF));
}

}  // namespace

std::u16string EscapeHtml(std::u16string_view text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  for (const char16_t c : text) {
    switch (c) {
      case u'&':
        escaped += u"&amp;";
        break;
      case u'<':
        escaped += u"&lt;";
        break;
      case u'>':
        escaped += u"&gt;";
        break;
      case u'"':
        escaped += u"&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::u16string DecodeHtmlText(std::u16string_view text) {
  std::u16string decoded;
  decoded.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t ampersand = text.find(u'&', at);
    if (ampersand == std::u16string_view::npos) {
      decoded.append(text.substr(at));
      break;
    }
    decoded.append(text.substr(at, ampersand - at));
    const std::optional<Reference> reference = ReadReference(text.substr(ampersand + 1));
    if (reference) {
      AppendCharacter(decoded, reference->character);
      at = ampersand + 1 + reference->length;
    } else {
      decoded += u'&';
      at = ampersand + 1;
    }
  }
  ReplaceLoneSurrogates(decoded);
  return decoded;
}

}  // namespace tw
