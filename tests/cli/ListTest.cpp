#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "CliDataFolder.h"
#include "RunCli.h"
#include "ScopedEnv.h"
#include "TempDir.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

const std::string kSanitiseStore = "cli/store_values_to_sanitise.opml";
const std::string kSanitiseListing = "cli/store_values_to_sanitise.expected.tsv";

TEST(ListTest, PrintsOneLineOfTabSeparatedFieldsPerChannelWithoutPasswordsOrControls) {
  const CliDataFolder data(kSanitiseStore);
  const std::string before = data.ChannelsBytes();
  const CliRun run = data.List();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, ReadFileBytes(DataFile(kSanitiseListing)));
  for (const char* secret : {"plain-secret", "url-secret", "ret2-secret", "typed-secret",
                             "ery-secret"}) {
    EXPECT_EQ(run.out.find(secret), std::string::npos) << secret;
  }
  // Listing changes nothing.
  EXPECT_EQ(data.ChannelsBytes(), before);
}

TEST(ListTest, TheDataFolderOptionMayFollowTheSubcommand) {
  const CliDataFolder data(kSanitiseStore);
  const CliRun run = RunCli({"list", "--data-dir", data.Path().string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, ReadFileBytes(DataFile(kSanitiseListing)));
}

// The documents folder holds a store, so that a --data-dir that was not followed would show.
class ChosenDataFolderTest : public testing::Test {
protected:
  ChosenDataFolderTest() {
    WriteFileBytes(documents / "TWChannelsData/TWChannels.opml",
                   ReadFileBytes(DataFile(kSanitiseStore)));
  }

  TempDir documents;
  ScopedEnv documentsEnv{"XDG_DOCUMENTS_DIR", documents.Path().string()};
};

TEST_F(ChosenDataFolderTest, AnEmptyOrMissingDataFolderListsNothingAndCreatesNothing) {
  const CliDataFolder empty;
  const fs::path missing = empty.Path() / "not/made/yet";
  for (const fs::path& folder : {empty.Path(), missing}) {
    const CliRun run = RunCli({"--data-dir", folder.string(), "list"});
    EXPECT_EQ(run.exitCode, 0) << folder;
    EXPECT_EQ(run.out, "") << folder;
    EXPECT_EQ(run.err, "") << folder;
  }
  EXPECT_TRUE(fs::is_empty(empty.Path()));
}

TEST_F(ChosenDataFolderTest, WithoutTheOptionTheStoreIsInTheDocumentsFolder) {
  const CliRun run = RunCli({"list"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, ReadFileBytes(DataFile(kSanitiseListing)));
}

// The options are the reader's: they are read to find the data folder and never written.
TEST_F(ChosenDataFolderTest, OptionsNamingAMissingCardFallBackToMainMemoryAndSaySo) {
  const TempDir config;
  const ScopedEnv configEnv("XDG_CONFIG_HOME", config.Path().string());
  const fs::path optionsFile = config / "Quorvane/Tidewire/Options.ini";
  const std::string options = "StorageVolume=\\\\No Such Card\nTextSize=3\n";
  WriteFileBytes(optionsFile, options);

  const CliRun run = RunCli({"list"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, ReadFileBytes(DataFile(kSanitiseListing)));
  EXPECT_NE(run.err.find("Storage card 'No Such Card' is not available."), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFileBytes(optionsFile), options);
}

struct StoreCommand {
  const char* name;
  std::vector<std::string> arguments;
};

const StoreCommand kStoreCommands[] = {
    {"List", {"list"}},
    {"Import", {"import", DataFile("cli/export_two_categories.opml").string()}},
};

void PrintTo(const StoreCommand& command, std::ostream* out) { *out << command.name; }

class UnreadableChannelsFileTest : public testing::TestWithParam<StoreCommand> {};

// Writing the store as it stands would lose every channel of the file, so the command stops; the
// file is kept aside for the user as the reader keeps it.
TEST_P(UnreadableChannelsFileTest, ExitsWithTwoKeepsACopyAndChangesNothing) {
  const CliDataFolder data("cli/html_root.xml");
  const std::string before = data.ChannelsBytes();
  const CliRun run = data.Run(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  const std::string copy = data.ChannelsFile().string() + ".bad";
  EXPECT_EQ(run.err, "tidewire-cli: Failed to open Channels file '" + data.ChannelsFile().string() +
                         "'. The file was kept as '" + copy + "'.\n");
  EXPECT_EQ(data.ChannelsBytes(), before);
  EXPECT_EQ(ReadFileBytes(copy), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, UnreadableChannelsFileTest, testing::ValuesIn(kStoreCommands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::test
