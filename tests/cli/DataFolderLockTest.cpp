// The data folder's lock, held here as the reader holds it while it runs.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CliDataFolder.h"
#include "FolderLock.h"
#include "RunCli.h"
#include "TempDir.h"

namespace tw::test {
namespace {

struct StoreCommand {
  const char* name;
  std::vector<std::string> arguments;
};

const StoreCommand kStoreCommands[] = {
    {"List", {"list"}},
    {"Import", {"import", DataFile("cli/export_two_categories.opml").string()}},
    {"Refresh", {"refresh"}},
};

void PrintTo(const StoreCommand& command, std::ostream* out) { *out << command.name; }

class HeldDataFolderTest : public testing::TestWithParam<StoreCommand> {};

TEST_P(HeldDataFolderTest, ACommandThatOpensTheStoreExitsWithTwoAndChangesNothing) {
  const CliDataFolder data("cli/store_one_channel.opml");
  const std::string before = data.ChannelsBytes();
  const FolderLock reader(data.Path());
  // Without the lock the command would be free to run, and the expectations below would say
  // nothing about a folder in use.
  ASSERT_TRUE(reader.Held());

  const CliRun run = data.Run(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "tidewire-cli: the data folder '" + data.Path().string() +
                         "' is in use by another Tidewire program\n");
  // The import row's file has channels this store lacks, so unchanged bytes show that the command
  // stopped before saving.
  EXPECT_EQ(data.ChannelsBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, HeldDataFolderTest, testing::ValuesIn(kStoreCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameterized tests are registered as "Commands/HeldDataFolderTest", so this plain test can
// use the bare suite name without taking a parameter.
TEST(HeldDataFolderTest, DumpingAFeedNeedsNoDataFolder) {
  const CliDataFolder data;
  const FolderLock reader(data.Path());
  const CliRun run = data.Run({"dump-feed", DataFile("cli/rss2_two_items.xml").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// Each run lets go of the lock as it ends, so the next one, or the reader, may take it.
TEST(HeldDataFolderTest, ACommandReleasesTheLockAsItEnds) {
  const CliDataFolder data("cli/store_one_channel.opml");
  ASSERT_EQ(data.List().exitCode, 0);
  // This temporary lock lasts only to the end of the statement, so the next line looks at the
  // folder after both the command and the test have let go, when the lock file must be gone.
  EXPECT_TRUE(FolderLock(data.Path()).Held());
  EXPECT_FALSE(std::filesystem::exists(data.Path() / kFolderLockFileName));
}

}  // namespace
}  // namespace tw::test
