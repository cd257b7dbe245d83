/*
 * Runs the command-line program on a data folder seeded with a copy of a channels fixture. Every
 * command gets its arguments through WithFolder, so successive commands of one object work on the
 * same folder.
 */
#include "CliDataFolder.h"

namespace tw::test {

CliDataFolder::CliDataFolder(const std::string& channelsFixture) {
  WriteFileBytes(ChannelsFile(), ReadFileBytes(DataFile(channelsFixture)));
}

CliRun CliDataFolder::Run(const std::vector<std::string>& arguments) const {
  return RunCli(WithFolder(arguments));
}

CliProcess CliDataFolder::Start(const std::vector<std::string>& arguments,
                                int errorTerminal) const {
  return CliProcess(WithFolder(arguments), errorTerminal);
}

std::vector<std::string> CliDataFolder::WithFolder(
    const std::vector<std::string>& arguments) const {
  // The folder option comes before the command: {"list"} becomes {"--data-dir", path, "list"}.
  std::vector<std::string> withFolder = {"--data-dir", Path().string()};
  withFolder.insert(withFolder.end(), arguments.begin(), arguments.end());
  return withFolder;
}

CliRun CliDataFolder::Import(const std::filesystem::path& file) const {
  return Run({"import", file.string()});
}

CliRun CliDataFolder::List() const { return Run({"list"}); }

}  // namespace tw::test
