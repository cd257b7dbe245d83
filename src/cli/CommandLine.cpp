#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tw {

namespace {

constexpr const char* kProgramHelp =
    "Tidewire's headless companion, for scripts and cron: works on feeds and the data folder "
    "without the reader's screens.";
constexpr const char* kProgramFooter =
    "'tidewire-cli SUBCOMMAND --help' describes one subcommand, its arguments and its output;\n"
    "'tidewire-cli --help-all' describes them all.\n"
    "Exit codes: 0 success, 1 the operation failed, 2 the command line is wrong, the data folder\n"
    "does not exist (only import makes it) or is no folder, the channels file does not read or\n"
    "another Tidewire program has the data folder (the reader and tidewire-cli each lock it\n"
    "while they run); refresh ends with 130 when it is interrupted.";

// "--help-all" shows each subcommand as its own "--help" does, footer included: the footer is
// where a subcommand describes its output.
class FullSubcommandHelp : public CLI::Formatter {
public:
  std::string make_expanded(const CLI::App* subcommand) const override {
    return "\n" +
           subcommand->help(subcommand->get_parent()->get_name(), CLI::AppFormatMode::Normal);
  }
};

// The edge of the program: a failure inside a command (an allocation, a JSON text that cannot be
// written) becomes a message and an exit code rather than an abort.
int RunGuarded(Command& command) {
  try {
    return command.Run();
  } catch (const std::exception& error) {
    std::cerr << "tidewire-cli: " << error.what() << '\n';
  } catch (...) {
    std::cerr << "tidewire-cli: unexpected failure\n";
  }
  return kExitFailure;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::span<GlobalOption* const> options,
                   std::span<Command* const> commands) {
  CLI::App program{kProgramHelp, "tidewire-cli"};
  program.footer(kProgramFooter);
  // Set before any subcommand is added, since each takes the formatter of its parent.
  program.formatter(std::make_shared<FullSubcommandHelp>());
  program.set_help_all_flag("--help-all", "Print the help of every subcommand and exit");
  program.require_subcommand(1);
  // Lets the options of the program follow the subcommand's name too ("list --data-dir DIR");
  // each subcommand takes the setting from its parent when it is added.
  program.fallthrough();
  for (GlobalOption* option : options) option->Declare(program);

  std::vector<std::pair<const CLI::App*, Command*>> declared;
  for (Command* command : commands) declared.emplace_back(&command->Declare(program), command);

  try {
    program.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 prints the help on standard output and anything else on standard error; its own exit
    // codes tell the errors apart, which the scripts do not need.
    return program.exit(error) == 0 ? kExitSuccess : kExitUsage;
  }
  for (const auto& [subcommand, command] : declared) {
    if (program.got_subcommand(subcommand)) return RunGuarded(*command);
  }
  return kExitUsage;
}

}  // namespace tw
