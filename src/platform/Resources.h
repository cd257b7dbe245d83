#pragma once

// Texts and data that the program carries by number, as its resource table did.

#include <string>
#include <string_view>

#include "Text.h"

namespace tw {

// The numbered text; empty when the table has no such number.
std::u16string ResourceString(int id);

// A data resource by type and number, decoded as UTF-8; none when the program carries no such
// resource. Type 121 number 1017 is the built-in catalog of channels, an OPML document.
OptionalText ReadResourceText(int type, int number);

}  // namespace tw
