#pragma once

// Texts and data that the program carries by number, as its resource table did.

#include <string>
#include <string_view>

#include "StringId.h"
#include "Text.h"

namespace tw {

// The numbered text; empty when the table has no such number. Menus name their texts by number.
std::u16string ResourceString(int id);
std::u16string ResourceString(StringId id);
// The text with its first "%s" replaced by the value.
std::u16string ResourceString(StringId id, std::u16string_view value);

// A data resource by type and number, decoded as UTF-8; none when the program carries no such
// resource. Type 121 number 1017 is the built-in catalog of channels, an OPML document.
OptionalText ReadResourceText(int type, int number);

}  // namespace tw
