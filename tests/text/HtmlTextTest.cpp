/*
 * Checks that DecodeHtmlText turns named, decimal and hexadecimal character references into UTF-16
 * text in a single pass and leaves text that is no complete, known reference as written. A table
 * of inputs and expected results drives the first test; the second sends text through EscapeHtml
 * and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HtmlEscape.h"
#include "Text.h"

namespace tw {
namespace {

TEST(DecodeHtmlText, EveryReferenceOnceAndTheRestAsItStands) {
  struct Case {
    std::u16string text;
    std::u16string decoded;
  };
  // Two neighbouring numbers that are the halves of a surrogate pair join: 55357 is D83D and 56832
  // is DE00, together U+1F600, while either half alone gives U+FFFD.
  const std::vector<Case> cases = {
      {u"It&#8217;s Rock &amp; Roll", u"It\u2019s Rock & Roll"},
      {u"&lt;b&gt;bold&lt;/b&gt; &quot;quoted&quot; &apos;single&apos;",
       u"<b>bold</b> \"quoted\" 'single'"},
      {u"Caf&eacute; &Eacute;t&eacute; &hellip; &mdash; &nbsp;&euro;&copy;",
       u"Caf\u00e9 \u00c9t\u00e9 \u2026 \u2014 \u00a0\u20ac\u00a9"},
      {u"&#x2019;&#X2019;&#x1F600;&#128512;", u"\u2019\u2019\U0001F600\U0001F600"},
      // Decoded once: what a reference gives is not read again.
      {u"&amp;amp; &amp;#8217;", u"&amp; &#8217;"},
      // The windows-1252 numbers that pages from that code page carry.
      {u"&#146;s &#147;quote&#148; &#150; &#128;", u"\u2019s \u201cquote\u201d \u2013 \u20ac"},
      {u"A&#10;B&#9;C&#13;D", u"A B C D"},
      {u"&#0;&#1;&#127;&#129;&#1114112;&#99999999999999;", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {u"&#55357;&#56832; &#55357; &#56832;", u"\U0001F600 \uFFFD \uFFFD"},
      // Not references: they stay as written.
      {u"AT&T", u"AT&T"},
      {u"Fish & Chips", u"Fish & Chips"},
      {u"&amp", u"&amp"},
      {u"&unknown; &AMP; &;", u"&unknown; &AMP; &;"},
      {u"&#; &#x; &#12a; &#xg;", u"&#; &#x; &#12a; &#xg;"},
      {u"& amp;", u"& amp;"},
      {u"&&amp;", u"&&"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeHtmlText(c.text), c.decoded) << ToNarrow(c.text);
}

TEST(DecodeHtmlText, UndoesEscapeHtml) {
  // The text ends in a reference of its own, which escaping makes "&amp;amp;"; a decoder that read
  // its result again would give "&" here.
  const std::u16string text = u"<a href=\"x\">Rock & Roll</a> &amp;";
  EXPECT_EQ(EscapeHtml(text), u"&lt;a href=&quot;x&quot;&gt;Rock &amp; Roll&lt;/a&gt; &amp;amp;");
  EXPECT_EQ(DecodeHtmlText(EscapeHtml(text)), text);
}

}  // namespace
}  // namespace tw
