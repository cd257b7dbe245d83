#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "CliDataFolder.h"
#include "RunCli.h"
#include "TempDir.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

ino_t FileIdentity(const fs::path& file) {
  struct stat status {};
  EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
  return status.st_ino;
}

// The listing after an import, which must itself succeed.
std::string ListingOf(const CliDataFolder& data) {
  const CliRun run = data.List();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  return run.out;
}

TEST(ImportTest, AddsTheUnsubscribedChannelsUnderTheirCategoriesWithFreshIds) {
  const CliDataFolder data("cli/store_one_channel.opml");
  const CliRun run = data.Import(DataFile("cli/export_two_categories.opml"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "Added 5 channels\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ListingOf(data), ReadFileBytes(DataFile("cli/export_two_categories.expected.tsv")));
}

TEST(ImportTest, ASecondImportOfTheSameFileAddsNothingAndWritesNothing) {
  const CliDataFolder data;
  const fs::path file = DataFile("cli/export_two_categories.opml");
  EXPECT_EQ(data.Import(file).out, "Added 6 channels\n");
  const std::string saved = data.ChannelsBytes();
  ASSERT_NE(saved, "");

  const ino_t savedFile = FileIdentity(data.ChannelsFile());

  const CliRun again = data.Import(file);
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.out, "Added 0 channels\n");
  EXPECT_EQ(data.ChannelsBytes(), saved);
  // A save would have put a new file in its place, even with the same bytes.
  EXPECT_EQ(FileIdentity(data.ChannelsFile()), savedFile);
}

// A file's head carries another store's settings: an import adds channels and nothing else, so a
// file with nothing new to add leaves the channels file untouched.
TEST(ImportTest, HeadSettingsOfTheFileStayOutOfTheStore) {
  const CliDataFolder data("cli/store_one_channel.opml");
  const std::string before = data.ChannelsBytes();
  const ino_t beforeFile = FileIdentity(data.ChannelsFile());
  const CliRun run = data.Import(DataFile("cli/head_settings_only.opml"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "Added 0 channels\n");
  EXPECT_EQ(data.ChannelsBytes(), before);
  EXPECT_EQ(FileIdentity(data.ChannelsFile()), beforeFile);
}

TEST(ImportTest, AFileInAnotherEncodingIsReadAsItDeclares) {
  const CliDataFolder data;
  const CliRun run = data.Import(DataFile("opml/iso_8859_1_export.opml"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "Added 1 channels\n");
  EXPECT_NE(ListingOf(data).find("\tActualités\tLe Monde en Français\t"), std::string::npos)
      << ListingOf(data);
}

// The channel IDs as the channels file holds them, in file order.
std::vector<std::string> SavedIds(const CliDataFolder& data) {
  const std::string bytes = data.ChannelsBytes();
  static const std::regex kId(" ID=\"([0-9]+)\"");
  std::vector<std::string> ids;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), kId);
       it != std::sregex_iterator(); ++it) {
    ids.push_back((*it)[1]);
  }
  return ids;
}

// IDs name a channel's files: an imported counter that is behind must not give a new channel the
// ID of one the store has. The file itself is checked, since opening it again would hide the
// clash by renumbering.
TEST(ImportTest, AStaleNextIdInTheFileGivesNoIdTwice) {
  const CliDataFolder data("cli/store_one_channel.opml");
  EXPECT_EQ(data.Import(DataFile("cli/stale_next_id.opml")).out, "Added 3 channels\n");
  EXPECT_EQ(SavedIds(data), (std::vector<std::string>{"5", "6", "4", "3"}));
  EXPECT_EQ(ListingOf(data), ReadFileBytes(DataFile("cli/stale_next_id.expected.tsv")));
}

struct BadImport {
  const char* name;
  const char* file;  // under tests/data
};

const BadImport kBadImports[] = {
    {"MissingFile", "cli/missing.opml"},
    {"EmptyFile", "cli/empty_file.opml"},
    {"Folder", "cli"},
    {"FileThatIsNotXml", "cli/not_xml.txt"},
    {"XmlWhoseRootIsNotOpml", "cli/html_root.xml"},
    {"FeedInsteadOfOpml", "cli/rss2_image_enclosure.xml"},
};

void PrintTo(const BadImport& badImport, std::ostream* out) { *out << badImport.name; }

class BadImportTest : public testing::TestWithParam<BadImport> {};

TEST_P(BadImportTest, FailsWithOneLineOnStandardErrorAndLeavesTheStoreAlone) {
  const fs::path file = DataFile(GetParam().file);
  const CliDataFolder data("cli/store_one_channel.opml");
  const std::string before = data.ChannelsBytes();

  const CliRun run = data.Import(file);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(run.err.ends_with("\n")) << run.err;
  EXPECT_EQ(data.ChannelsBytes(), before);

  const CliDataFolder empty;
  EXPECT_EQ(empty.Import(file).exitCode, 1);
  EXPECT_FALSE(fs::exists(empty.ChannelsFile()));
}

INSTANTIATE_TEST_SUITE_P(Files, BadImportTest, testing::ValuesIn(kBadImports),
                         [](const auto& info) { return std::string(info.param.name); });

// "Added N channels" must mean that they are on the disk.
TEST(ImportTest, AStoreThatCannotBeSavedIsAFailureAndReportsNothingAdded) {
  const TempDir files;
  const fs::path notAFolder = files / "plain-file";
  WriteFileBytes(notAFolder, "not a folder");
  // A folder that import would make, but cannot: a file stands where its parent should be.
  const CliRun run = RunCli({"--data-dir", (notAFolder / "data").string(), "import",
                             DataFile("cli/export_two_categories.opml").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("cannot write the channels file"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileBytes(notAFolder), "not a folder");
}

}  // namespace
}  // namespace tw::test
