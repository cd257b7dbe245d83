#pragma once

// One subcommand of tidewire-cli. Each lives in its own file: it declares its name, its help and
// its arguments on the program's command line, and runs once they are parsed.

namespace CLI {
class App;
}

namespace tw {

// Shared by every subcommand, so that a script can tell a mistyped command line from an operation
// that failed.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// The channels file exists but does not read: the command stops before it changes anything, and,
// as with a wrong command line, a person has to look before a script goes on.
inline constexpr int kExitStoreUnreadable = 2;
// Stopped by Ctrl+C or SIGTERM after saving what was done: 128 + SIGINT, as a shell reports a
// program that Ctrl+C ended.
inline constexpr int kExitInterrupted = 130;

class Command {
public:
  virtual ~Command() = default;
  // Adds the subcommand and its arguments to the program and returns the subcommand, by which the
  // program knows whether the user chose it.
  virtual CLI::App& Declare(CLI::App& program) = 0;
  // Runs with the parsed arguments; the result is the exit code.
  virtual int Run() = 0;
};

}  // namespace tw
