/*
 * Builds the commands and hands them to RunCommandLine, whose result is the exit code; one data
 * folder option, declared before the three commands that take it, outlives them.
 */
#include <array>

#include "CommandLine.h"
#include "DataFolderOption.h"
#include "DumpFeedCommand.h"
#include "ImportCommand.h"
#include "ListCommand.h"
#include "RefreshCommand.h"

int main(int argc, char** argv) {
  tw::DataFolderOption dataFolder;
  tw::DumpFeedCommand dumpFeed;
  tw::ImportCommand import(dataFolder);
  tw::ListCommand list(dataFolder);
  tw::RefreshCommand refresh(dataFolder);
  const std::array<tw::GlobalOption*, 1> options = {&dataFolder};
  const std::array<tw::Command*, 4> commands = {&dumpFeed, &import, &list, &refresh};
  return tw::RunCommandLine(argc, argv, options, commands);
}
