#pragma once

// The program's values as JSON, for the subcommands that print JSON. Objects are ordered_json so
// that keys come out in the order they were added and the output is the same bytes every time.

#include <nlohmann/json.hpp>

#include "Text.h"
#include "TimeStamp.h"

namespace tw {

// UTF-8; null for an absent text, which scripts must be able to tell from an empty one.
nlohmann::ordered_json JsonText(const OptionalText& text);
// RFC 822 in UTC; null for an invalid time.
nlohmann::ordered_json JsonTime(const TimeStamp& time);
// Writes the value on one line of standard output followed by a newline. Every control character
// and bidirectional control is escaped. False when it could not be written whole. Throws when the
// value holds text that is not UTF-8.
bool PrintJsonLine(const nlohmann::ordered_json& value);

}  // namespace tw
