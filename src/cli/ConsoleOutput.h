#pragma once

// What the subcommands print. Standard output carries only results, so that a script can read
// them; every message for the user goes to standard error, one line each.

#include <string_view>

namespace tw {

// Writes UTF-8 text to standard output and flushes it. False, after saying so on standard error,
// when it could not be written whole.
bool PrintOut(std::string_view text);
// "tidewire-cli: " and the message, as one line of standard error.
void PrintError(std::string_view message);

}  // namespace tw
