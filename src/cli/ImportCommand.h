#pragma once

// "import FILE": subscribes to every channel of an OPML file that the store does not have yet, as
// the add-channel wizard does when the user ticks them all.

#include <string>

#include "Command.h"
#include "DataFolderOption.h"

namespace tw {

class ImportCommand final : public Command {
public:
  explicit ImportCommand(const DataFolderOption& dataFolder) : dataFolder_(dataFolder) {}

  CLI::App& Declare(CLI::App& program) override;
  int Run() override;

private:
  const DataFolderOption& dataFolder_;
  std::string file_;
};

}  // namespace tw
