#pragma once

#include <string>
#include <string_view>

namespace tw {

// The text with "&", "<", ">" and '"' written as character references, so that it reads as plain
// text both between tags and inside a double-quoted attribute value.
std::u16string EscapeHtml(std::u16string_view text);

}  // namespace tw
