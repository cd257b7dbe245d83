/*
 * Checks what the list command prints and that it leaves the store alone, then how the program
 * finds its data folder and what it does when that folder or the channels file is unusable. The
 * tests run the real program and judge it by exit code, standard output, standard error and the
 * files on disk. One sample store with its expected listing serves most of them: where the data
 * folder is chosen, that listing is the sign that the documents folder was read, and its absence
 * that it was not. Import appears beside list where a command that writes must behave differently.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// These two belong together: a change to the store needs the matching change in the listing, and
// several tests compare against it. The listing must not be empty, or the tests could not tell the
// documents store from an empty folder.
const std::string kSanitiseStore = "cli/store_values_to_sanitise.opml";
const std::string kSanitiseListing = "cli/store_values_to_sanitise.expected.tsv";

TEST(ListTest, PrintsOneLineOfTabSeparatedFieldsPerChannelWithoutPasswordsOrControls) {
  const CliDataFolder data(kSanitiseStore);
  const std::string before = data.ChannelsBytes();
  const CliRun run = data.List();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, ReadFileBytes(DataFile(kSanitiseListing)));
  // Looked for apart from the comparison above, so that an expected file regenerated with a
  // password in it would still fail here.
  for (const char* secret :
       {"plain-secret", "url-secret", "ret2-secret", "typed-secret", "ery-secret"}) {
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
  // Must be declared after documents: members are initialized in the order of declaration, and
  // this one reads the folder's path. It is also destroyed first, while the folder still exists.
  ScopedEnv documentsEnv{"XDG_DOCUMENTS_DIR", documents.Path().string()};
};

TEST_F(ChosenDataFolderTest, AnEmptyDataFolderListsNothingAndCreatesNothing) {
  const CliDataFolder empty;
  const CliRun run = RunCli({"--data-dir", empty.Path().string(), "list"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // Not even a channels file or a lock file may stay behind in the folder.
  EXPECT_TRUE(fs::is_empty(empty.Path()));
}

// A mistyped --data-dir in a script must not pass for an empty store; only import, which adds to
// the store, makes a folder that is missing.
TEST_F(ChosenDataFolderTest, ADataFolderThatIsMissingOrNoFolderIsRefusedUnlessImportMakesIt) {
  const TempDir scratch;
  WriteFileBytes(scratch / "file", "not a folder");
  // Following a link to itself fails with an error rather than finding nothing, so this folder is
  // neither missing nor of the wrong kind and gets the third message.
  fs::create_symlink(scratch / "loop", scratch / "loop");
  const std::string exported = DataFile("cli/export_two_categories.opml").string();
  struct Case {
    const char* what;
    fs::path folder;
    std::vector<std::string> command;
    int exitCode;
    // An empty text matches whatever the program wrote, so the import row leaves standard error
    // unchecked. The row with the link stops before the reason, which is not compared.
    std::string err;  // what it starts with
  };
  // Several levels are missing, so import has to make the parents as well as the folder itself.
  const std::string missing = (scratch / "not/made/yet").string();
  // The rows run in order in one scratch folder. The import into the missing folder must stay
  // last, because it creates that folder and the rows that expect it missing would then fail.
  const Case cases[] = {
      {"list, missing",
       missing,
       {"list"},
       2,
       "tidewire-cli: the data folder '" + missing + "' does not exist\n"},
      {"refresh, missing",
       missing,
       {"refresh"},
       2,
       "tidewire-cli: the data folder '" + missing + "' does not exist\n"},
      {"list, a file",
       scratch / "file",
       {"list"},
       2,
       "tidewire-cli: the data folder '" + (scratch / "file").string() + "' is not a folder\n"},
      {"import, a file",
       scratch / "file",
       {"import", exported},
       2,
       "tidewire-cli: the data folder '" + (scratch / "file").string() + "' is not a folder\n"},
      {"refresh, a link to itself",
       scratch / "loop",
       {"refresh"},
       2,
       "tidewire-cli: cannot reach the data folder '" + (scratch / "loop").string() + "': "},
      {"import, missing", missing, {"import", exported}, 0, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--data-dir", c.folder.string()};
    arguments.insert(arguments.end(), c.command.begin(), c.command.end());
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
    EXPECT_TRUE(run.err.starts_with(c.err)) << c.what << ": " << run.err;
    // Only a refused command must print nothing; the import that succeeds reports on standard
    // output.
    if (c.exitCode != 0) {
      EXPECT_EQ(run.out, "") << c.what;
    }
  }
  EXPECT_EQ(ReadFileBytes(scratch / "file"), "not a folder");
  EXPECT_TRUE(fs::exists(fs::path(missing) / "TWChannels.opml")) << "made by the import";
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
  // After C++ escaping the file holds two backslashes before the card's name; the message expected
  // below shows the name without them.
  const std::string options = "StorageVolume=\\\\No Such Card\nTextSize=3\n";
  WriteFileBytes(optionsFile, options);

  const CliRun run = RunCli({"list"});
  EXPECT_EQ(run.exitCode, 0);
  // The fallback is the documents folder that the fixture filled, so the full listing shows that
  // the run went on after the message.
  EXPECT_EQ(run.out, ReadFileBytes(DataFile(kSanitiseListing)));
  EXPECT_NE(run.err.find("Storage card 'No Such Card' is not available."), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFileBytes(optionsFile), options);
}

// Writing the store as it stands would lose every channel of the file, so a command that writes
// stops; the file is kept aside for the user as the reader keeps it.
TEST(UnreadableChannelsFileTest, ImportExitsWithTwoKeepsACopyAndChangesNothing) {
  // The unusable file is the store itself, while the file to import is a good one, so the exit
  // code of 2 can come only from the store.
  const CliDataFolder data("cli/html_root.xml");
  const std::string before = data.ChannelsBytes();
  const CliRun run = data.Import(DataFile("cli/export_two_categories.opml"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  const std::string copy = data.ChannelsFile().string() + ".bad";
  EXPECT_EQ(run.err, "tidewire-cli: Failed to open Channels file '" + data.ChannelsFile().string() +
                         "'. The file was kept as '" + copy + "'.\n");
  EXPECT_EQ(data.ChannelsBytes(), before);
  // Compared with the bytes read before the run, so the copy has to be exact and not a rewritten
  // form.
  EXPECT_EQ(ReadFileBytes(copy), before);
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // The order of directory_iterator is unspecified, so two readings of an unchanged folder could
  // differ without the sort.
  std::sort(names.begin(), names.end());
  return names;
}

// Listing changes nothing, not even to keep a damaged file aside: it says so and stops.
TEST(UnreadableChannelsFileTest, ListExitsWithTwoAndLeavesTheFolderAsItWas) {
  // Each text both selects the damage to make and labels a failure. Anything but the first one
  // gets the folder.
  const std::string damage[] = {"a file that is no XML", "a folder in the file's place"};
  for (const std::string& what : damage) {
    const CliDataFolder data;
    if (what == damage[0]) {
      // Cut off inside a tag, so no XML parser can accept it as a whole document.
      WriteFileBytes(data.ChannelsFile(), "<opml><body><outline");
    } else {
      fs::create_directory(data.ChannelsFile());
    }
    const std::vector<std::string> before = Names(data.Path());
    const CliRun run = data.List();
    EXPECT_EQ(run.exitCode, 2) << what;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_EQ(run.err, "tidewire-cli: Failed to open Channels file '" +
                           data.ChannelsFile().string() + "'.\n")
        << what;
    // A copy kept aside, as import makes one, would show here as an additional name. Only names
    // are compared, not contents.
    EXPECT_EQ(Names(data.Path()), before) << what;
  }
}

}  // namespace
}  // namespace tw::test
