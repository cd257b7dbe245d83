#pragma once

// Wide-text utilities. Everything the program keeps is UTF-16; narrow text is UTF-8 and occurs only
// at the edges (dates, the network). An absent text is an empty std::optional, never an empty
// string.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

using OptionalText = std::optional<std::u16string>;

// UTF-8 to UTF-16 and back. Invalid sequences become U+FFFD. With a capacity, the result is cut to
// capacity - 1 code units (the capacity counts a terminator, as fixed buffers did).
std::u16string ToWide(std::string_view narrow);
std::u16string ToWide(std::string_view narrow, std::size_t capacity);
std::string ToNarrow(std::u16string_view wide);
std::string ToNarrow(std::u16string_view wide, std::size_t capacity);

// The first `limit` code units of the source (the limit excludes a terminator).
std::u16string CopyText(std::u16string_view source, std::size_t limit);
// Narrow twin; a limit below 1 gives an empty text.
std::string CopyTextA(std::string_view source, int limit);
// Appends so that the destination never exceeds capacity - 1 code units; a destination already at
// or beyond that stays unchanged.
void AppendText(std::u16string& destination, std::size_t capacity, std::u16string_view source);

// Without the case flag, texts compare by Unicode case folding. Two absent texts are equal; an
// absent text never equals a present one, not even an empty one.
bool SameText(const OptionalText& a, const OptionalText& b, bool caseSensitive = false);
bool SameText(std::u16string_view a, std::u16string_view b, bool caseSensitive = false);
bool SameTextA(std::string_view a, std::string_view b, bool caseSensitive = false);
// The full Unicode case folding of the text: two texts are SameText without the case flag exactly
// when their foldings are equal, so a folding can stand for a text as a hash key.
std::u16string FoldCase(std::u16string_view text);

// Position of the first occurrence of the pattern, as an index into the given text. Without the
// case flag an empty text or pattern is never found.
std::optional<std::size_t> FindText(std::u16string_view text, std::u16string_view pattern,
                                    bool caseSensitive = false);
bool StartsWith(std::u16string_view text, std::u16string_view pattern);
// Without the spaces, tabs and line breaks at either end.
std::u16string_view TrimSpace(std::u16string_view text);

// A-Z to a-z, everything else as it is: between two ASCII texts, case folding is this.
constexpr char16_t FoldAsciiCase(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// Leading white space, an optional sign, then digits up to the first non-digit; 0 when none.
int TextToInt(std::u16string_view text);
std::u16string IntToText(int value);

// Replaces decimal references "&#NNN;" in place: 33 and above by the code unit (low 16 bits),
// 32 and below are removed; hexadecimal and named references stay as they are.
void DecodeCharRefs(std::u16string& text);
// Replaces each of  " * / : < > ? \ |  by an underscore.
void MakeSafeFileName(std::u16string& text);

}  // namespace tw
