#pragma once

// An option of tidewire-cli itself rather than of one subcommand, such as the data folder that
// every subcommand works on. It may stand before the subcommand's name or among its arguments.

namespace CLI {
class App;
}

namespace tw {

class GlobalOption {
public:
  virtual ~GlobalOption() = default;
  // Adds the option to the program, before any subcommand is declared.
  virtual void Declare(CLI::App& program) = 0;
};

}  // namespace tw
