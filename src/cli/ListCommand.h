#pragma once

// "list": one line per channel of the store, for scripts to read.

#include "Command.h"
#include "DataFolderOption.h"

namespace tw {

class ListCommand final : public Command {
public:
  explicit ListCommand(const DataFolderOption& dataFolder) : dataFolder_(dataFolder) {}

  CLI::App& Declare(CLI::App& program) override;
  int Run() override;

private:
  const DataFolderOption& dataFolder_;
};

}  // namespace tw
