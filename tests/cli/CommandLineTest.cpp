/*
 * Checks how tidewire-cli answers wrong command lines and requests for help. The wrong ones are
 * rows of a table that a parameterized test takes one at a time; the help requests run through a
 * loop in one plain test. Error messages need only be there, and help texts need only contain the
 * listed words, so their wording may change.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "RunCli.h"
#include "TempDir.h"

namespace tw::test {
namespace {

// Defined ahead of the table that copies it: objects like these are initialized in the order they
// are written, so below the table it would still be unbuilt when the rows are filled.
const std::string kFeed = DataFile("cli/rss2_image_enclosure.xml").string();

struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
};

// 4294967297 is 2^32 + 1, which cut to 32 bits would pass as the ID 1. The feed itself reads
// without error, as DumpFeedTest.cpp shows, so the rows with a bad --id can only fail for the ID.
const UsageCase kUsageErrors[] = {
    {"NoSubcommand", {}},
    {"UnknownSubcommand", {"refresh-everything"}},
    {"UnknownOption", {"dump-feed", kFeed, "--pretty"}},
    {"DumpFeedWithoutFile", {"dump-feed"}},
    {"DumpFeedWithTwoFiles", {"dump-feed", kFeed, kFeed}},
    {"IdThatIsNoNumber", {"dump-feed", kFeed, "--id", "seven"}},
    {"IdZero", {"dump-feed", kFeed, "--id", "0"}},
    {"IdNegative", {"dump-feed", kFeed, "--id", "-3"}},
    {"IdBeyond32Bits", {"dump-feed", kFeed, "--id", "4294967297"}},
    {"ImportWithoutFile", {"import"}},
    {"ImportWithTwoFiles", {"import", kFeed, kFeed}},
    {"ListWithAnArgument", {"list", "all"}},
    {"TwoSubcommands", {"list", "import", kFeed}},
    {"DataDirWithoutFolder", {"list", "--data-dir"}},
    {"DataDirEmpty", {"--data-dir", "", "list"}},
    {"DataDirTwice", {"--data-dir", "/tmp", "list", "--data-dir", "/tmp"}},
};

void PrintTo(const UsageCase& usageCase, std::ostream* out) { *out << usageCase.name; }

class UsageErrorTest : public testing::TestWithParam<UsageCase> {};

// A script must be able to tell a wrong command line from a feed that did not read: exit code 2,
// a message on standard error and nothing on standard output.
TEST_P(UsageErrorTest, ExitsWithTwoAndExplainsOnStandardError) {
  const CliRun run = RunCli(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err, "");
}

// GoogleTest puts these strings into the test names, so a row's name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CommandLines, UsageErrorTest, testing::ValuesIn(kUsageErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelpTest, DescribesEverySubcommandAndSucceeds) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> mentions;
  } kHelps[] = {
      {{"--help"}, {"dump-feed", "import", "list", "--data-dir", "--help-all"}},
      {{"--help-all"},
       {"dump-feed", "FILE", "--id", "newItemCount", "Added N channels", "errorText"}},
      {{"dump-feed", "--help"}, {"FILE", "--id", "newItemCount", "null"}},
      {{"import", "--help"}, {"FILE", "Added N channels", "--data-dir"}},
      {{"list", "--help"}, {"xmlUrl", "errorText", "tabs", "--data-dir"}},
  };
  for (const auto& help : kHelps) {
    const CliRun run = RunCli(help.arguments);
    EXPECT_EQ(run.exitCode, 0) << help.arguments[0];
    EXPECT_EQ(run.err, "") << help.arguments[0];
    for (const std::string& mention : help.mentions) {
      EXPECT_NE(run.out.find(mention), std::string::npos) << help.arguments[0] << ": " << mention;
    }
  }
}

}  // namespace
}  // namespace tw::test
