#include "Text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tw {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

constexpr int32_t kAsciiBlock = 8;

bool IsAsciiBlock(const uint8_t* bytes) {
  std::uint64_t block;
  std::memcpy(&block, bytes, sizeof block);
  return (block & 0x8080808080808080u) == 0;
}

// Converted text is often kept for long, so a buffer that went largely unused is given back;
// copying the text once more does not pay for a little slack.
void TrimSlack(std::u16string& text) {
  if (text.capacity() - text.size() > text.size() / 8) text.shrink_to_fit();
}

// Simple folding maps one code point to one, so the folded text keeps the positions of the given
// text; a code point whose folding would change its UTF-16 length is kept as it is.
std::u16string FoldKeepingPositions(std::u16string_view text) {
  std::u16string folded(text);
  std::size_t next = 0;
  while (next < folded.size()) {
    std::size_t start = next;
    UChar32 c;
    U16_NEXT(folded.data(), next, folded.size(), c);
    UChar32 fold = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    if (static_cast<std::size_t>(U16_LENGTH(fold)) == next - start)
      U16_APPEND_UNSAFE(folded.data(), start, fold);
  }
  return folded;
}

bool SameFolded(std::u16string_view a, std::u16string_view b) {
  if (a.size() > INT32_MAX || b.size() > INT32_MAX) return false;
  UErrorCode status = U_ZERO_ERROR;
  int32_t order = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                   static_cast<int32_t>(b.size()), U_FOLD_CASE_DEFAULT, &status);
  return U_SUCCESS(status) && order == 0;
}

bool IsWhiteSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// What "&#" ... ";" stands for once the value is known: nothing (the reference goes), the code
// unit to put in its place, or no change at all.
struct Reference {
  enum class Action { Keep, Remove, Replace } action;
  char16_t unit = 0;
};

Reference InterpretReference(std::u16string_view number) {
  // TextToInt saturates, so a run of digits too long for an int reads as INT_MAX (low 16 bits
  // U+FFFF) or INT_MIN (removed); the low 16 bits of a value that fits are taken as they are.
  int value = TextToInt(number);
  if (value == 0) return {Reference::Action::Keep};
  if (value <= 32) return {Reference::Action::Remove};
  auto unit = static_cast<char16_t>(static_cast<unsigned>(value) & 0xFFFFu);
  // A value such as 65536 cuts down to U+0000, which would end the text wherever it is passed
  // on as a terminated string.
  if (unit == 0) unit = static_cast<char16_t>(kReplacement);
  return {Reference::Action::Replace, unit};
}

// Feeds written by UTF-16 tools encode one character as two references, a lead and a trail
// surrogate; those pairs stay. Any other surrogate from a reference would be a lone one, which
// no conversion can carry, so it becomes U+FFFD.
void ReplaceLoneSurrogates(std::u16string& text, const std::vector<std::size_t>& positions) {
  for (std::size_t i : positions) {
    char16_t unit = text[i];
    bool paired = (U16_IS_LEAD(unit) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) ||
                  (U16_IS_TRAIL(unit) && i > 0 && U16_IS_LEAD(text[i - 1]));
    if (U16_IS_SURROGATE(unit) && !paired) text[i] = static_cast<char16_t>(kReplacement);
  }
}

}  // namespace

// Feed text is mostly ASCII: each run of it is found eight bytes at a time and widened in one
// copy. Every other sequence is decoded by ICU's own rules, so an ill-formed one becomes U+FFFD
// exactly as ICU's converters make it.
std::u16string ToWide(std::string_view narrow) {
  if (narrow.size() > INT32_MAX) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(narrow.data());
  const auto length = static_cast<int32_t>(narrow.size());
  // A UTF-8 sequence never gives more code units than it has bytes.
  std::u16string wide(narrow.size(), u'\0');
  char16_t* units = wide.data();
  std::size_t count = 0;
  int32_t next = 0;
  while (next < length) {
    int32_t asciiEnd = next;
    while (length - asciiEnd >= kAsciiBlock && IsAsciiBlock(bytes + asciiEnd)) {
      asciiEnd += kAsciiBlock;
    }
    while (asciiEnd < length && U8_IS_SINGLE(bytes[asciiEnd])) ++asciiEnd;
    std::copy(bytes + next, bytes + asciiEnd, units + count);
    count += static_cast<std::size_t>(asciiEnd - next);
    next = asciiEnd;
    if (next == length) break;
    UChar32 c;
    U8_NEXT_OR_FFFD(bytes, next, length, c);
    U16_APPEND_UNSAFE(units, count, c);
  }
  wide.resize(count);
  TrimSlack(wide);
  return wide;
}

std::u16string ToWide(std::string_view narrow, std::size_t capacity) {
  if (capacity == 0) return {};
  std::size_t cut = capacity - 1;
  // No code unit takes more than three bytes, so the first 3 * capacity bytes hold every unit
  // that is kept; a sequence that this prefix splits at its end only spoils units cut anyway.
  const std::size_t wanted = capacity > SIZE_MAX / 3 ? SIZE_MAX : 3 * capacity;
  std::u16string wide = ToWide(narrow.substr(0, wanted));
  if (wide.size() <= cut) return wide;
  // Cutting between the halves of a pair would leave a lone surrogate.
  if (cut > 0 && U16_IS_LEAD(wide[cut - 1])) --cut;
  wide.resize(cut);
  TrimSlack(wide);
  return wide;
}

// One pass into a buffer as large as the result can get, then trimmed: ICU's counting pass costs
// about as much as the conversion itself. A code unit never gives more than three bytes (a pair
// gives four for its two units). Any failure leaves an empty result rather than a half-converted
// one.
std::string ToNarrow(std::u16string_view wide) {
  if (wide.empty() || wide.size() > INT32_MAX) return {};
  const auto capacity = static_cast<int32_t>(std::min<std::size_t>(3 * wide.size(), INT32_MAX));
  std::string narrow(static_cast<std::size_t>(capacity), '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8WithSub(narrow.data(), capacity, &length, wide.data(),
                     static_cast<int32_t>(wide.size()), kReplacement, nullptr, &status);
  if (U_FAILURE(status)) return {};
  narrow.resize(static_cast<std::size_t>(length));
  narrow.shrink_to_fit();
  return narrow;
}

std::string ToNarrow(std::u16string_view wide, std::size_t capacity) {
  if (capacity == 0) return {};
  std::size_t cut = capacity - 1;
  // Every code unit gives at least one byte, so the first capacity + 1 units give every byte that
  // is kept and the one behind it, with any pair among them whole.
  const std::size_t wanted = capacity == SIZE_MAX ? SIZE_MAX : capacity + 1;
  std::string narrow = ToNarrow(wide.substr(0, wanted));
  if (narrow.size() <= cut) return narrow;
  // Back up over continuation bytes so the cut never splits a sequence.
  while (cut > 0 && U8_IS_TRAIL(static_cast<uint8_t>(narrow[cut]))) --cut;
  narrow.resize(cut);
  return narrow;
}

std::u16string CopyText(std::u16string_view source, std::size_t limit) {
  return std::u16string(source.substr(0, limit));
}

std::string CopyTextA(std::string_view source, int limit) {
  if (limit < 1) return {};
  return std::string(source.substr(0, static_cast<std::size_t>(limit)));
}

void AppendText(std::u16string& destination, std::size_t capacity, std::u16string_view source) {
  if (capacity == 0 || destination.size() >= capacity - 1) return;
  destination.append(source.substr(0, capacity - 1 - destination.size()));
}

bool SameText(const OptionalText& a, const OptionalText& b, bool caseSensitive) {
  if (!a || !b) return !a && !b;
  return SameText(std::u16string_view(*a), std::u16string_view(*b), caseSensitive);
}

bool SameText(std::u16string_view a, std::u16string_view b, bool caseSensitive) {
  return caseSensitive ? a == b : SameFolded(a, b);
}

bool SameTextA(std::string_view a, std::string_view b, bool caseSensitive) {
  return caseSensitive ? a == b : SameFolded(ToWide(a), ToWide(b));
}

std::u16string FoldCase(std::u16string_view text) {
  if (text.size() > INT32_MAX) return {};
  const auto fold = [text](std::u16string& into, UErrorCode& status) {
    return u_strFoldCase(into.data(), static_cast<int32_t>(into.size()), text.data(),
                         static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
  };
  // Folding rarely changes the length, so a buffer of the same size usually takes it at once;
  // ICU reports the length it needs when it does not.
  std::u16string folded(text.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = fold(folded, status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    folded.resize(static_cast<std::size_t>(length));
    status = U_ZERO_ERROR;
    length = fold(folded, status);
  }
  if (U_FAILURE(status)) return {};
  folded.resize(static_cast<std::size_t>(length));
  return folded;
}

std::optional<std::size_t> FindText(std::u16string_view text, std::u16string_view pattern,
                                    bool caseSensitive) {
  std::size_t position;
  if (caseSensitive) {
    position = text.find(pattern);
  } else {
    if (text.empty() || pattern.empty()) return std::nullopt;
    position = FoldKeepingPositions(text).find(FoldKeepingPositions(pattern));
  }
  if (position == std::u16string_view::npos) return std::nullopt;
  return position;
}

bool StartsWith(std::u16string_view text, std::u16string_view pattern) {
  return text.starts_with(pattern);
}

std::u16string_view TrimSpace(std::u16string_view text) {
  constexpr std::u16string_view kSpace = u" \t\r\n";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

int TextToInt(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // Accumulate towards the sign so INT_MIN is reachable, and stop at the limit instead of
  // overflowing.
  int value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    int digit = text[i] - u'0';
    if (negative) {
      if (value < (INT_MIN + digit) / 10) return INT_MIN;
      value = value * 10 - digit;
    } else {
      if (value > (INT_MAX - digit) / 10) return INT_MAX;
      value = value * 10 + digit;
    }
  }
  return value;
}

std::u16string IntToText(int value) { return ToWide(std::to_string(value)); }

void DecodeCharRefs(std::u16string& text) {
  std::vector<std::size_t> insertedSurrogates;
  std::size_t scan = 0;
  for (;;) {
    std::size_t start = text.find(u"&#", scan);
    if (start == std::u16string::npos) break;
    std::size_t number = start + 2;
    std::size_t end = text.find(u';', number);
    if (end == std::u16string::npos) {
      scan = number;
      continue;
    }
    Reference reference =
        InterpretReference(std::u16string_view(text).substr(number, end - number));
    switch (reference.action) {
      case Reference::Action::Keep:
        scan = number;
        break;
      case Reference::Action::Remove:
        text.erase(start, end + 1 - start);
        scan = start;
        break;
      case Reference::Action::Replace:
        text.replace(start, end + 1 - start, 1, reference.unit);
        if (U16_IS_SURROGATE(reference.unit)) insertedSurrogates.push_back(start);
        // Resuming right behind the new character also decodes a reference that follows it.
        scan = start + 1;
        break;
    }
  }
  ReplaceLoneSurrogates(text, insertedSurrogates);
}

void MakeSafeFileName(std::u16string& text) {
  constexpr std::u16string_view kUnsafe = u"\"*/:<>?\\|";
  for (char16_t& c : text) {
    if (kUnsafe.find(c) != std::u16string_view::npos) c = u'_';
  }
}

}  // namespace tw
