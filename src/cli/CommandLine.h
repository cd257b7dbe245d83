#pragma once

#include <span>

#include "Command.h"
#include "GlobalOption.h"

namespace tw {

// Parses the command line against the given options of the program and subcommands, and runs the
// subcommand chosen; the result is the exit code. Usage errors print their message on standard
// error and give kExitUsage; "--help" prints the help and gives kExitSuccess. Nothing a command
// throws leaves this function: it is reported on standard error and gives kExitFailure.
int RunCommandLine(int argc, const char* const* argv, std::span<GlobalOption* const> options,
                   std::span<Command* const> commands);

}  // namespace tw
