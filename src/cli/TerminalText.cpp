/*
 * Filters UTF-16 text for a console line and measures it in terminal columns. FitToColumns passes
 * its text through PrintableText first, so the widths it adds up belong to characters that are
 * really printed. The functions work on their arguments alone and share no state but the constant
 * table of wide blocks.
 */
#include "TerminalText.h"

#include <algorithm>
#include <iterator>

namespace tw {

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// The blocks of characters that terminals draw two columns wide; the rare ones outside them cost
// at most a line that wraps.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

int ColumnsOf(char32_t c) {
  const auto wide = std::find_if(std::begin(kWide), std::end(kWide), [c](const Range& range) {
    return c >= range.first && c <= range.last;
  });
  return wide == std::end(kWide) ? 1 : 2;
}

bool IsSeparator(char16_t c) {
  return (c >= u'\t' && c <= u'\r') || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

bool IsBidiControl(char16_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::u16string PrintableText(std::u16string_view text) {
  std::u16string printable;
  printable.reserve(text.size());
  for (const char16_t c : text) {
    // Tested before IsControl, because tab to carriage return and U+0085 are control characters
    // too and would be dropped, joining the words around them.
    if (IsSeparator(c)) {
      printable.push_back(u' ');
    } else if (!IsControl(c) && !IsBidiControl(c)) {
      printable.push_back(c);
    }
  }
  return printable;
}

std::u16string FitToColumns(std::u16string_view text, int columns) {
  std::u16string printable = PrintableText(text);
  std::size_t end = 0;
  int used = 0;
  while (end < printable.size()) {
    char32_t c = printable[end];
    std::size_t units = 1;
    if (IsHighSurrogate(printable[end]) && end + 1 < printable.size() &&
        IsLowSurrogate(printable[end + 1])) {
      // A pair becomes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, two
      // columns wide. A surrogate without its partner counts as one column.
      c = 0x10000 + ((c - 0xD800) << 10) + (printable[end + 1] - 0xDC00);
      units = 2;
    }
    if (used + ColumnsOf(c) > columns) break;
    used += ColumnsOf(c);
    end += units;
  }
  printable.resize(end);
  // A wide character that would cross the edge is left out and blanks fill the gap: three wide
  // characters in 5 columns give two and a blank.
  printable.append(static_cast<std::size_t>(std::max(columns - used, 0)), u' ');
  return printable;
}

}  // namespace tw
