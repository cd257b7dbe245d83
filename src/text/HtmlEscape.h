#pragma once

#include <string>
#include <string_view>

namespace tw {

// The text with "&", "<", ">" and '"' written as character references, so that it reads as plain
// text both between tags and inside a double-quoted attribute value.
std::u16string EscapeHtml(std::u16string_view text);

// Plain text from text that feeds write with HTML's references, such as a title: every named
// entity of HTML ("&amp;", "&rsquo;") and every decimal and hexadecimal reference ("&#8217;",
// "&#x2019;") becomes its character, in one pass, so that "&amp;amp;" gives "&amp;". Numbers in
// the range that windows-1252 gives printable characters (128-159) mean those characters, as
// browsers read them; a reference to white space gives a space, the references of the two halves
// of a character beyond 0xFFFF give that character, and one to no character (0, a control, a lone
// surrogate, beyond Unicode) gives U+FFFD. An "&" that starts no known reference, or whose ";" is
// missing, stays as it is.
std::u16string DecodeHtmlText(std::u16string_view text);

}  // namespace tw
