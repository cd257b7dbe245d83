#pragma once

// The character set of a stored web page, found the way browsers find it, and the page converted
// from it. Kept pages are shown as UTF-8, and many sites still serve Latin-1 or windows-1252.

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The name of the character set the page's bytes are written in: that of a byte order mark, else
// the "charset" of the answer's Content-Type, else that of the page's own <meta charset> or
// <meta http-equiv="Content-Type"> near its start, else UTF-8. A name the converter does not know
// counts as none given; ISO-8859-1 and US-ASCII are read as windows-1252, their superset, as
// browsers do.
std::string PageCharset(std::string_view bytes, std::string_view contentType);

// The page in UTF-8 when its bytes are in another character set; none when they are UTF-8
// already, so that they can stay as they are. Bytes the character set does not define become
// U+FFFD.
std::optional<std::string> PageInUtf8(std::string_view bytes, std::string_view contentType);

}  // namespace tw
