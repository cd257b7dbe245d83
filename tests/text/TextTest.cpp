/*
 * Runs the text helpers over tables of inputs and expected results: conversion between UTF-8 and
 * UTF-16, bounded copies, comparison, case folding, search, numbers, character references and file
 * names. The table loops use EXPECT, so a failing row is reported with its input and the rows
 * after it still run. Functions that edit their argument get a fresh copy of the row's text. Rows
 * on both sides of a limit pin the exact boundary, so a change by one shows up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Text.h"

namespace tw {
namespace {

TEST(ToWide, ConvertsUtf8AndReplacesInvalidBytes) {
  struct Case {
    std::string narrow;
    std::u16string wide;
  };
  // How many U+FFFD come out depends on how far a sequence could still have been valid. F0 9F 98
  // is a proper start that lacks its last byte, so three bytes give one mark. In ED A0 80 the A0
  // may not follow ED, so the start ends after one byte and each of the three bytes gets its own
  // mark. The same holds for 90 after F4.
  const std::vector<Case> cases = {
      {"", u""},
      {"Late news", u"Late news"},
      {"Caf\xC3\xA9", u"Café"},
      {"\xD0\x9F\xD1\x80\xD0\xB8", u"При"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xFF"
       "b",
       u"a\uFFFDb"},
      {"truncated \xC3", u"truncated \uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate is not UTF-8
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      // Ill-formed sequences give one U+FFFD for each longest start of a sequence, as ICU's
      // converters do, wherever they stand in a run of ASCII.
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\x80\x80", u"\uFFFD\uFFFD"},                      // trail bytes without a lead
      {"\xF0\x9F\x98"
       "abcdefgh",
       u"\uFFFDabcdefgh"},
      {"abcdefg\xC3\xA9z", u"abcdefgéz"},
      {"0123456789abcdef\xD0\x96\xFF"
       "0123456789abcdef",
       u"0123456789abcdefЖ\uFFFD0123456789abcdef"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(c.narrow), c.wide) << c.narrow;
  }
}

TEST(ToWide, CutsToCapacityLessOne) {
  struct Case {
    std::string narrow;
    std::size_t capacity;
    std::u16string wide;
  };
  // Capacity counts UTF-16 units and includes a place for the terminator, so 4 keeps three units,
  // and 1 and 0 both keep none. "Café!" is six bytes but five units; capacity 5 leaves room for
  // four and drops only the "!". With capacity 3, "a" takes one of two places and the emoji needs
  // two more, so it goes.
  const std::vector<Case> cases = {
      {"abcdef", 4, u"abc"},
      {"abc", 4, u"abc"},
      {"abcd", 4, u"abc"},
      {"abc", 1, u""},
      {"abc", 0, u""},
      {"Caf\xC3\xA9!", 5, u"Café"},
      // The pair is dropped whole rather than leaving its lead surrogate behind.
      {"a\xF0\x9F\x98\x80", 3, u"a"},
      {"a\xF0\x9F\x98\x80", 4, u"a\U0001F600"},
      // Long sources, where only their start is converted.
      {std::string(100, 'a') + "\xF0\x9F\x98\x80", 5, u"aaaa"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, u"ééé"},
      {"\xEC\x84\x9C\xEC\x9A\xB8\xEC\x84\x9C\xEC\x9A\xB8", 3, u"서울"},
      {"a\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4, u"a\U0001F600"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(c.narrow, c.capacity), c.wide) << c.narrow << " / " << c.capacity;
  }
}

TEST(ToNarrow, ConvertsUtf16AndReplacesLoneSurrogates) {
  struct Case {
    std::u16string wide;
    std::string narrow;
  };
  // A lone surrogate becomes EF BF BD, which is U+FFFD in UTF-8. The explicit lengths and the
  // split literals keep a hex escape from taking the following "b" as another of its digits.
  const std::vector<Case> cases = {
      {u"", ""},
      {u"Café", "Caf\xC3\xA9"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(u"a\xD800", 2), "a\xEF\xBF\xBD"},
      {std::u16string(u"\xDC00"
                      u"b",
                      2),
       "\xEF\xBF\xBD"
       "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToNarrow(c.wide), c.narrow) << c.narrow;
  }
}

TEST(ToNarrow, CutsToCapacityLessOneWithoutSplittingASequence) {
  struct Case {
    std::u16string wide;
    std::size_t capacity;
    std::string narrow;
  };
  // Here capacity counts UTF-8 bytes, again with one for the terminator. "Café" is five bytes: 6
  // holds it all, while 5 leaves four, and é would need the fourth and fifth, so "Caf" remains.
  // Five é at capacity 4 have three bytes to use; the first takes two and the second no longer
  // fits.
  const std::vector<Case> cases = {
      {u"abcdef", 4, "abc"},
      {u"abc", 4, "abc"},
      {u"abc", 0, ""},
      {u"Café", 6, "Caf\xC3\xA9"},
      {u"Café", 5, "Caf"},
      {u"a\U0001F600", 5, "a"},
      {u"a\U0001F600", 6, "a\xF0\x9F\x98\x80"},
      {std::u16string(100, u'a'), 4, "aaa"},
      {u"ééééé", 4, "\xC3\xA9"},
      {u"ab\U0001F600\U0001F600", 7, "ab\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToNarrow(c.wide, c.capacity), c.narrow) << c.narrow << " / " << c.capacity;
  }
}

TEST(CopyText, KeepsAtMostLimitCharacters) {
  struct Case {
    std::u16string source;
    std::size_t limit;
    std::u16string copy;
  };
  // The limit is the number of characters kept, with no place set aside for a terminator: 3 keeps
  // "abc", where ToWide needs a capacity of 4 for the same result.
  const std::vector<Case> cases = {
      {u"ab", 3, u"ab"},
      {u"abc", 3, u"abc"},
      {u"abcd", 3, u"abc"},
      {u"abc", 0, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyText(c.source, c.limit), c.copy) << c.limit;
  }
}

TEST(CopyTextA, KeepsAtMostLimitBytesAndNothingBelowOne) {
  struct Case {
    std::string source;
    int limit;
    std::string copy;
  };
  // The limit is signed, and a negative one must give an empty text. Converted to an unsigned
  // size, -1 would become a huge limit and let the whole text through.
  const std::vector<Case> cases = {
      {"abc", 3, "abc"},
      {"abcd", 2, "ab"},
      {"abc", 0, ""},
      {"abc", -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyTextA(c.source, c.limit), c.copy) << c.limit;
  }
}

TEST(AppendText, NeverExceedsCapacityLessOne) {
  struct Case {
    std::u16string destination;
    std::size_t capacity;
    std::u16string source;
    std::u16string result;
  };
  // The room left is capacity less one less the present length: 10 - 1 - 6 = 3, so "123456" gives
  // only "123". A destination already past its capacity is left as it is, not cut back. Capacity 0
  // needs care, since 0 - 1 wraps to a huge number in unsigned arithmetic.
  const std::vector<Case> cases = {
      {u"abcdef", 10, u"123456", u"abcdef123"},
      {u"abc", 10, u"12", u"abc12"},
      {u"abcde", 10, u"1234", u"abcde1234"},
      {u"abcdefghi", 10, u"1", u"abcdefghi"},
      {u"abcdefghijkl", 10, u"1", u"abcdefghijkl"},
      {u"ab", 0, u"1", u"ab"},
      {u"", 1, u"1", u""},
  };
  for (const Case& c : cases) {
    std::u16string destination = c.destination;
    AppendText(destination, c.capacity, c.source);
    EXPECT_EQ(destination, c.result) << c.capacity;
  }
}

TEST(SameText, ComparesExactlyOrByCaseFolding) {
  struct Case {
    OptionalText a;
    OptionalText b;
    bool caseSensitive;
    bool same;
  };
  // An absent text equals only another absent one, not an empty one, whatever the case flag says.
  // Without case, ß matches SS, so texts of different lengths can be the same and a length check
  // up front would be wrong.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, false, true},
      {std::nullopt, std::nullopt, true, true},
      {std::nullopt, u"", false, false},
      {u"", std::nullopt, true, false},
      {u"", u"", false, true},
      {u"News", u"news", false, true},
      {u"News", u"news", true, false},
      {u"News", u"News", true, true},
      {u"ПРИВЕТ", u"привет", false, true},
      {u"ПРИВЕТ", u"привет", true, false},
      {u"CAFÉ", u"café", false, true},
      {u"CAFÉ", u"cafe", false, false},
      {u"Straße", u"STRASSE", false, true},
      {u"news", u"newsy", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameText(c.a, c.b, c.caseSensitive), c.same)
        << ToNarrow(c.a.value_or(u"(absent)")) << " / " << ToNarrow(c.b.value_or(u"(absent)"))
        << " / " << c.caseSensitive;
  }
}

TEST(SameTextA, FoldsUtf8LikeWideText) {
  struct Case {
    std::string a;
    std::string b;
    bool caseSensitive;
    bool same;
  };
  // The text ending in a bare C3 must not match "cafe": a broken byte may neither be dropped nor
  // stand for the letter in its place.
  const std::vector<Case> cases = {
      {"RSS", "rss", false, true},
      {"RSS", "rss", true, false},
      {"\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8", false, true},  // ПРИ / при
      {"CAF\xC3\x89", "caf\xC3\xA9", false, true},                            // CAFÉ / café
      {"CAF\xC3\x89", "caf\xC3\xA9", true, false},
      {"caf\xC3", "cafe", false, false},
      {"", "", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameTextA(c.a, c.b, c.caseSensitive), c.same)
        << c.a << " / " << c.b << " / " << c.caseSensitive;
  }
}

// Folded texts serve as hash keys for links, so equal foldings must mean SameText and nothing else.
TEST(FoldCase, AgreesWithCaseInsensitiveSameText) {
  struct Case {
    std::u16string a;
    std::u16string b;
    bool same;
  };
  const std::vector<Case> cases = {
      {u"http://Example.COM/News", u"http://example.com/news", true},
      {u"Straße", u"STRASSE", true},          // folding lengthens the text
      {u"ﬁle", u"FILE", true},                // a ligature folds to two letters
      {u"ΣΊΣΥΦΟΣ", u"σίσυφος", true},         // final sigma
      {u"\u212A", u"k", true},                // Kelvin sign
      {u"CAFÉ", u"cafe", false},              // an accent is not a case
      {u"news", u"newsy", false},
      {u"", u"", true},
      {u"\xD800x", u"\xD800X", true},         // a lone surrogate passes through
  };
  for (const Case& c : cases) {
    // Both functions are held to the same expected value, so a folding rule changed in one and not
    // in the other fails here.
    EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.same) << ToNarrow(c.a);
    EXPECT_EQ(SameText(std::u16string_view(c.a), c.b), c.same) << ToNarrow(c.a);
  }
  // The comparisons above would also pass if folding went to upper case; these two lines pin the
  // folded form itself, with ß written out as "ss".
  EXPECT_EQ(FoldCase(u"Straße"), u"strasse");
  EXPECT_EQ(FoldCase(u"ПРИВЕТ"), u"привет");
}

TEST(FindText, ReturnsThePositionInTheGivenText) {
  struct Case {
    std::u16string text;
    std::u16string pattern;
    bool caseSensitive;
    std::optional<std::size_t> position;
  };
  // Positions count UTF-16 units of the text as given, not of its folded form or its bytes.
  // "Новости " is seven letters and a space, so the match starts at 8; the emoji takes two units
  // and the space one, so "ABC" starts at 3. The first of overlapping matches wins, hence 0 for
  // "aa" in "aaa".
  const std::vector<Case> cases = {
      {u"Late NEWS", u"news", false, 5},
      {u"Late NEWS", u"news", true, std::nullopt},
      {u"Late NEWS", u"NEWS", true, 5},
      {u"aaa", u"aa", true, 0},
      {u"abc", u"abcd", false, std::nullopt},
      {u"Новости ДНЯ", u"дня", false, 8},
      {u"Новости ДНЯ", u"дня", true, std::nullopt},
      {u"CAFÉ café", u"É", false, 3},
      // Positions after a surrogate pair and of a folded supplementary letter stay exact.
      {u"\U0001F600 ABC", u"abc", false, 3},
      {u"x\U00010400y", u"\U00010428", false, 1},
      // Only without the case flag do an empty text or pattern find nothing.
      {u"abc", u"", false, std::nullopt},
      {u"", u"a", false, std::nullopt},
      {u"", u"", false, std::nullopt},
      {u"abc", u"", true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindText(c.text, c.pattern, c.caseSensitive), c.position)
        << ToNarrow(c.text) << " / " << ToNarrow(c.pattern) << " / " << c.caseSensitive;
  }
}

TEST(StartsWith, IsCaseSensitive) {
  EXPECT_TRUE(StartsWith(u"http://example.org", u"http://"));
  // An empty prefix matches, while a text shorter than its prefix does not, as the last line
  // checks.
  EXPECT_TRUE(StartsWith(u"abc", u""));
  EXPECT_FALSE(StartsWith(u"HTTP://example.org", u"http://"));
  EXPECT_FALSE(StartsWith(u"xhttp://", u"http://"));
  EXPECT_FALSE(StartsWith(u"ht", u"http"));
}

TEST(TextToInt, ReadsLeadingDecimalAndSaturates) {
  struct Case {
    std::u16string text;
    int value;
  };
  // Leading white space is skipped and one sign is accepted, but the sign must touch a digit: "-
  // 5" gives 0. Reading stops at the first other character, so "12 34" gives 12. Numbers outside
  // the range of int end at INT_MAX or INT_MIN instead of wrapping.
  const std::vector<Case> cases = {
      {u"42", 42},
      {u"  -17 items", -17},
      {u"\t\n+8", 8},
      {u"12 34", 12},
      {u"x12", 0},
      {u"- 5", 0},
      {u"", 0},
      {u"2147483647", INT_MAX},
      {u"-2147483648", INT_MIN},
      {u"2147483648", INT_MAX},
      {u"-2147483649", INT_MIN},
      {u"99999999999999999999999999", INT_MAX},
      {u"-99999999999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToInt(c.text), c.value) << ToNarrow(c.text);
  }
}

TEST(IntToText, WritesPlainDecimal) {
  EXPECT_EQ(IntToText(0), u"0");
  EXPECT_EQ(IntToText(1017), u"1017");
  EXPECT_EQ(IntToText(-5), u"-5");
  // INT_MIN has no positive counterpart in int, so a conversion that negates first and then writes
  // digits would overflow here.
  EXPECT_EQ(IntToText(INT_MIN), u"-2147483648");
}

TEST(DecodeCharRefs, ReplacesOrRemovesDecimalReferences) {
  struct Case {
    std::u16string text;
    std::u16string decoded;
  };
  // A reference needs a semicolon and starts with a decimal number; values up to 32, negative ones
  // included, are removed, but zero stays as written. Only the low 16 bits count, so 65536 becomes
  // 0 and shows as U+FFFD, and 600 nines give U+FFFF. References 55357 and 56832 are D83D and
  // DE00, which join into one emoji; alone or in reverse order each becomes U+FFFD.
  const std::vector<Case> cases = {
      {u"Caf&#233;", u"Café"},
      {u"A&#10;B", u"AB"},
      {u"A&#32;B", u"AB"},
      {u"A&#-7;B", u"AB"},
      {u"&#33;", u"!"},
      {u"&#x41;", u"&#x41;"},
      {u"&amp;", u"&amp;"},
      {u"5 &#38 6", u"5 &#38 6"},
      {u"&#0;", u"&#0;"},
      {u"&#;", u"&#;"},
      {u"&#65;&#66;", u"AB"},
      {u"&#65;&#10;&#66;&#67;", u"ABC"},
      {u"&#&#65;", u"&#A"},
      {u"&#65abc;", u"A"},
      // An inserted "&" does not start a new reference with the text behind it.
      {u"&#38;#65;", u"&#65;"},
      {u"&#65601;", u"A"},  // 65536 + 65
      {u"&#65535;", u"\uFFFF"},
      {u"&#65536;", u"\uFFFD"},
      {u"&#55357;&#56832;", u"\U0001F600"},
      {u"&#55357;x", u"\uFFFDx"},
      {u"&#56832;&#55357;", u"\uFFFD\uFFFD"},
      {u"&#" + std::u16string(600, u'0') + u"65;", u"A"},
      {u"&#" + std::u16string(600, u'9') + u";", u"\uFFFF"},
      {u"x&#-" + std::u16string(600, u'9') + u";y", u"xy"},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    DecodeCharRefs(text);
    EXPECT_EQ(text, c.decoded) << ToNarrow(c.text);
  }
}

TEST(MakeSafeFileName, ReplacesTheNineReservedCharacters) {
  struct Case {
    std::u16string text;
    std::u16string safe;
  };
  // Each reserved character becomes one underscore, so the length stays the same: nine in, nine
  // out. Dots, spaces and accented letters are kept.
  const std::vector<Case> cases = {
      {u"a/b:c?.mp3", u"a_b_c_.mp3"},
      {u"\"*/:<>?\\|", u"_________"},
      {u"Épisode 12 - été.mp3", u"Épisode 12 - été.mp3"},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    MakeSafeFileName(text);
    EXPECT_EQ(text, c.safe) << ToNarrow(c.text);
  }
}

}  // namespace
}  // namespace tw
