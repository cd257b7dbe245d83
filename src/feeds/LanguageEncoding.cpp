/*
 * Maps a feed's language code to a Windows encoding name, Russian by rule and the others by table.
 */
#include "LanguageEncoding.h"

#include <array>
#include <string>

namespace tw {

OptionalText LanguageEncoding(std::u16string_view language) {
  // The hyphen keeps out longer codes that merely begin with the same letters, such as "run".
  if (SameText(language, u"ru") || language.starts_with(u"ru-")) return u"windows-1251";
  struct Match {
    std::u16string_view language;
    std::u16string_view encoding;
  };
  constexpr std::array<Match, 4> kMatches = {{
      {u"zh-cn", u"windows-936"},
      {u"zh-tw", u"windows-950"},
      {u"ja", u"windows-932"},
      {u"ko", u"windows-949"},
  }};
  for (const Match& match : kMatches) {
    if (SameText(language, match.language)) return std::u16string(match.encoding);
  }
  return std::nullopt;
}

}  // namespace tw
