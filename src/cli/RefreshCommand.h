#pragma once

// "refresh [--due]": brings the channels of the store up to date in this process, with the
// reader's refresh engine, as its Refresh All Channels command (or, with --due, its automatic
// update) does, and saves the store.

#include "Command.h"
#include "DataFolderOption.h"

namespace tw {

class RefreshCommand final : public Command {
public:
  explicit RefreshCommand(const DataFolderOption& dataFolder) : dataFolder_(dataFolder) {}

  CLI::App& Declare(CLI::App& program) override;
  int Run() override;

private:
  const DataFolderOption& dataFolder_;
  bool due_ = false;
};

}  // namespace tw
