#pragma once

// Texts from feeds and channels files made fit for a console line: control characters (a line end
// in a title, an escape sequence) would split the line or steer the terminal.

#include <string>
#include <string_view>

namespace tw {

// The characters that end a line or a field (line ends, tabs, the Unicode line and paragraph
// separators) become blanks; every other control character (C0, DEL, C1) and the bidirectional
// embeddings, overrides and isolates, which reorder what follows them on the line, are dropped.
std::u16string PrintableText(std::u16string_view text);
// The printable text cut or filled with blanks so that it takes exactly that many columns of a
// terminal; East Asian wide characters and emoji take two.
std::u16string FitToColumns(std::u16string_view text, int columns);

}  // namespace tw
