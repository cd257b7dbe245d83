#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "RunCli.h"
#include "TempDir.h"

namespace tw::test {

// A data folder of the test's own, which every run hands to tidewire-cli with --data-dir.
class CliDataFolder {
public:
  // Starts without a channels file.
  CliDataFolder() = default;
  // Starts with a copy of that fixture (under tests/data) as its channels file.
  explicit CliDataFolder(const std::string& channelsFixture);

  const std::filesystem::path& Path() const { return folder_.Path(); }
  std::filesystem::path ChannelsFile() const { return folder_ / "TWChannels.opml"; }
  // Empty when there is no channels file.
  std::string ChannelsBytes() const { return ReadFileBytes(ChannelsFile()); }

  CliRun Run(const std::vector<std::string>& arguments) const;
  // The program in the background; standard error to the terminal given, as CliProcess says.
  CliProcess Start(const std::vector<std::string>& arguments, int errorTerminal = -1) const;
  CliRun Import(const std::filesystem::path& file) const;
  CliRun List() const;

private:
  std::vector<std::string> WithFolder(const std::vector<std::string>& arguments) const;

  TempDir folder_;
};

}  // namespace tw::test
