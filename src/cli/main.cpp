#include <array>

#include "CommandLine.h"
#include "DumpFeedCommand.h"

int main(int argc, char** argv) {
  tw::DumpFeedCommand dumpFeed;
  const std::array<tw::Command*, 1> commands = {&dumpFeed};
  return tw::RunCommandLine(argc, argv, commands);
}
