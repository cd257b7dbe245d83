#pragma once

#include <span>

#include "Command.h"

namespace tw {

// Parses the command line against the given subcommands and runs the one chosen; the result is
// the exit code. Usage errors print their message on standard error and give kExitUsage; "--help"
// prints the help and gives kExitSuccess. Nothing a command throws leaves this function: it is
// reported on standard error and gives kExitFailure.
int RunCommandLine(int argc, const char* const* argv, std::span<Command* const> commands);

}  // namespace tw
