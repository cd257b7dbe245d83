/*
 * Pins down how a page's bytes and its content type decide the character set, and what the page
 * becomes in UTF-8. One table feeds both functions: PageCharset must give the expected name, and
 * PageInUtf8 the converted bytes or nothing. The cases where two sources disagree fix the order: a
 * byte order mark beats the content type, which beats a meta element, and without any of them the
 * page counts as UTF-8.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PageCharset.h"

namespace tw {
namespace {

struct PageCase {
  const char* name;
  // A bare literal would end at its first zero byte, so the UTF-16 page passes its length, 4: the
  // mark FF FE, then E9 00, which is U+00E9 and C3 A9 in UTF-8.
  std::string bytes;
  std::string contentType;
  std::string charset;
  // None: the bytes are UTF-8 already and stay as they are.
  std::optional<std::string> utf8;
};

TEST(PageCharset, FollowsTheMarkTheAnswerThePageAndThenUtf8) {
  // Plain ASCII, the same bytes in windows-1252, KOI8-R and UTF-8, so it stands unchanged in the
  // converted text. In the koi8-r case it names the losing character set: the six high bytes turn
  // Cyrillic only if the content type wins.
  const std::string meta1252 = "<meta charset=\"windows-1252\">";
  const std::vector<PageCase> cases = {
      {"Latin-1 named by the answer", "Caf\xE9", "text/html; charset=ISO-8859-1", "windows-1252",
       "Caf\xC3\xA9"},
      {"Latin-1 reads its typographic quotes as windows-1252 does", "\x93Tide\x94",
       "text/html;charset=latin1", "windows-1252", "\xE2\x80\x9CTide\xE2\x80\x9D"},
      {"quoted charset, any case", "\x80 5", "Text/HTML; CHARSET=\"Windows-1252\"", "windows-1252",
       "\xE2\x82\xAC 5"},
      {"the answer before the page", meta1252 + "\xF0\xD2\xC9\xD7\xC5\xD4",
       "text/html; charset=koi8-r", "KOI8-R",
       meta1252 + "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"meta charset", "<html><head>" + meta1252 + "</head>Caf\xE9", "text/html", "windows-1252",
       "<html><head>" + meta1252 + "</head>Caf\xC3\xA9"},
      {"meta charset unquoted", "<META CHARSET=iso-8859-1>\xE9", "", "windows-1252",
       "<META CHARSET=iso-8859-1>\xC3\xA9"},
      {"http-equiv",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">\xE9", "",
       "windows-1252",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">\xC3\xA9"},
      {"a charset nobody knows counts as none", meta1252 + "\xE9", "text/html; charset=bogus",
       "windows-1252", meta1252 + "\xC3\xA9"},
      {"UTF-8 named", "Caf\xC3\xA9", "text/html; charset=utf-8", "UTF-8", std::nullopt},
      {"nothing named is UTF-8", "Caf\xC3\xA9", "text/html", "UTF-8", std::nullopt},
      {"a meta too far on is not looked at", std::string(1100, ' ') + meta1252 + "\xE9", "",
       "UTF-8", std::nullopt},
      {"a meta never closed", "<meta charset=\"windows-1252\" \xE9", "", "windows-1252",
       "<meta charset=\"windows-1252\" \xC3\xA9"},
      {"a meta never closed, with nothing after its value",
       "<meta http-equiv=Content-Type content=\"text/html; charset=koi8-r\"", "", "KOI8-R",
       std::string("<meta http-equiv=Content-Type content=\"text/html; charset=koi8-r\"")},
      {"metadata is no meta", "<metadata charset=\"windows-1252\">", "", "UTF-8", std::nullopt},
      {"a page readable as ASCII is no UTF-16 page", "<meta charset=\"utf-16\">", "", "UTF-8",
       std::nullopt},
      {"the UTF-8 mark before the answer", "\xEF\xBB\xBF\xC3\xA9", "text/html; charset=latin1",
       "UTF-8", std::nullopt},
      {"the UTF-16 mark", std::string("\xFF\xFE\xE9\0", 4), "text/html; charset=latin1", "UTF-16LE",
       "\xC3\xA9"},
      {"bytes the character set does not allow", "a\x82 z", "text/html; charset=Shift_JIS",
       "Shift_JIS", "a\xEF\xBF\xBD z"},
  };
  for (const PageCase& c : cases) {
    EXPECT_EQ(PageCharset(c.bytes, c.contentType), c.charset) << c.name;
    EXPECT_EQ(PageInUtf8(c.bytes, c.contentType), c.utf8) << c.name;
  }
}

}  // namespace
}  // namespace tw
