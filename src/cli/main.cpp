#include <array>

#include "CommandLine.h"
#include "DataFolderOption.h"
#include "DumpFeedCommand.h"
#include "ImportCommand.h"
#include "ListCommand.h"

int main(int argc, char** argv) {
  tw::DataFolderOption dataFolder;
  tw::DumpFeedCommand dumpFeed;
  tw::ImportCommand import(dataFolder);
  tw::ListCommand list(dataFolder);
  const std::array<tw::GlobalOption*, 1> options = {&dataFolder};
  const std::array<tw::Command*, 3> commands = {&dumpFeed, &import, &list};
  return tw::RunCommandLine(argc, argv, options, commands);
}
