#pragma once

#include <optional>
#include <string_view>

namespace tw {

// The character a named HTML entity stands for ("amp" for "&amp;"), by its exact name; none for a
// name HTML does not define.
std::optional<char32_t> NamedCharacter(std::u16string_view name);

}  // namespace tw
