/*
 * Checks where the options file lies, what reading makes of absent, partial, damaged and
 * unreadable files, and what writing puts back. The fixture points XDG_CONFIG_HOME at a temporary
 * folder and fakes the storage volumes, so the user's own options are not touched. ReadOptions
 * returns false when there is no file, which marks a first start, and true when something stands
 * in its place, even if nothing could be read from it. Most tests therefore write the file first,
 * read it into an AppOptions and compare the fields.
 */
#include "Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppOptions.h"
#include "FakeVolumes.h"
#include "FileServices.h"
#include "ScopedEnv.h"
#include "StorageLayout.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The exact bytes written for a default AppOptions, so order and line ends count too. The
// backslash of StorageVolume is doubled in the file: two there stand for one in memory.
constexpr std::string_view kDefaultFile =
    "StorageVolume=\\\\\nFitToScreen=1\nClearType=1\nTextSize=2\nShowImages=1\nAddressBar=1\n";

class OptionsTest : public testing::Test {
protected:
  fs::path File() const { return config / "Quorvane/Tidewire/Options.ini"; }
  void WriteFile(const std::string& bytes) const { test::WriteFileBytes(File(), bytes); }
  std::string ReadFile() const { return test::ReadFileBytes(File()); }

  // Must stay above configHome, whose initializer uses its path; members are built in the order
  // they are declared.
  test::TempDir config;
  test::ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().string()};
  test::FakeVolumes volumes;
  AppOptions options;
};

TEST_F(OptionsTest, TheFileIsInTheUsersConfigFolder) {
  EXPECT_EQ(OptionsFilePath(), File());
  const test::ScopedEnv home("HOME", (config / "home").string());
  // An unset variable and a relative path are treated alike: both fall back to .config under HOME.
  for (const auto& value : {std::optional<std::string>(), std::optional<std::string>("relative")}) {
    const test::ScopedEnv variable("XDG_CONFIG_HOME", value);
    EXPECT_EQ(OptionsFilePath(), config / "home/.config/Quorvane/Tidewire/Options.ini");
  }
}

TEST_F(OptionsTest, FirstStartWithoutACardWritesTheDefaults) {
  EXPECT_FALSE(ReadOptions(options, volumes));
  EXPECT_EQ(options, AppOptions());
  ASSERT_TRUE(WriteOptions(options));
  EXPECT_EQ(ReadFile(), kDefaultFile);
}

TEST_F(OptionsTest, FirstStartChoosesTheFirstCardAndItsDataFolder) {
  volumes.Insert(u"Storage Card");
  volumes.Insert(u"Other Card");
  EXPECT_FALSE(ReadOptions(options, volumes));
  // The card inserted first wins, and its name gets a leading backslash to become a volume.
  EXPECT_EQ(options.StorageVolume, u"\\Storage Card");

  StorageLayout layout(volumes, options);
  const fs::path channelsFile = layout.ChannelsFilePath();
  EXPECT_EQ(channelsFile,
            volumes.CardDocuments(u"Storage Card") / "TWChannelsData/TWChannels.opml");
  EXPECT_TRUE(CreateFolderOfFile(channelsFile));
  EXPECT_TRUE(fs::is_directory(volumes.CardDocuments(u"Storage Card") / "TWChannelsData"));
}

TEST_F(OptionsTest, AFileWithOnlyTheTextSizeKeepsEveryOtherDefault) {
  // The card is there to show that it is chosen only when no file exists. Here a file does, so
  // StorageVolume keeps its default although the file does not name it.
  volumes.Insert(u"Storage Card");
  WriteFile("TextSize=4\n");
  EXPECT_TRUE(ReadOptions(options, volumes));
  AppOptions expected;
  expected.TextSize = 4;
  EXPECT_EQ(options, expected);
}

TEST_F(OptionsTest, ValuesAreTakenAsTheyStandAndFlagsWrittenAsZeroOrOne) {
  // Reading keeps numbers as they are, so FitToScreen stays 5 and TextSize 9. Writing turns any
  // flag other than zero into 1, but leaves TextSize alone. The volume is UTF-8 in the file: the
  // bytes D0 9A are read as U+041A.
  WriteFile(
      "StorageVolume=\\\\\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0\nFitToScreen=5\nClearType=0\n"
      "TextSize=9\nShowImages=4294967295\nAddressBar=0\n");
  EXPECT_TRUE(ReadOptions(options, volumes));
  EXPECT_EQ(options.StorageVolume, u"\\\u041A\u0430\u0440\u0442\u0430");
  EXPECT_EQ(options.FitToScreen, 5u);
  EXPECT_EQ(options.TextSize, 9u);
  ASSERT_TRUE(WriteOptions(options));
  EXPECT_EQ(
      ReadFile(),
      "StorageVolume=\\\\\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0\nFitToScreen=1\nClearType=0\n"
      "TextSize=9\nShowImages=1\nAddressBar=0\n");
}

TEST_F(OptionsTest, AValueThatIsNotANumberOfItsTypeKeepsTheDefault) {
  // 4294967296 is one more than 32 unsigned bits can hold. Signs, hexadecimal, empty text and
  // trailing characters are refused as well. The ClearType line that follows shows that a bad
  // value does not end the reading.
  for (const char* value : {"big", "-1", "4294967296", "", "0x4", "4 4"}) {
    AppOptions read;
    WriteFile(std::string("TextSize=") + value + "\nClearType=0\n");
    EXPECT_TRUE(ReadOptions(read, volumes));
    EXPECT_EQ(read.TextSize, 2u) << value;
    EXPECT_EQ(read.ClearType, 0u) << value;
  }
}

TEST_F(OptionsTest, AVolumeLongerThanAnyPathKeepsTheDefault) {
  // The two backslashes are read as one, so with the 259 letters the volume has 260 characters,
  // which is too long to be taken.
  WriteFile("StorageVolume=\\\\" + std::string(259, 'x') + "\n");
  EXPECT_TRUE(ReadOptions(options, volumes));
  EXPECT_EQ(options.StorageVolume, u"\\");
}

TEST_F(OptionsTest, ADamagedFileGivesTheDefaultsAndIsReplacedAtTheNextWrite) {
  volumes.Insert(u"Storage Card");
  // TextSize=4 is well formed and stands before the damage, yet it is dropped too: such a file is
  // refused as a whole, unlike one with a single bad value.
  WriteFile("TextSize=4\n\x89PNG\r\n\x1a\nnot an options file\n");
  EXPECT_TRUE(ReadOptions(options, volumes));
  EXPECT_EQ(options, AppOptions());
  ASSERT_TRUE(WriteOptions(options));
  EXPECT_EQ(ReadFile(), kDefaultFile);
}

TEST_F(OptionsTest, AnUnreadableFileGivesTheDefaultsAndNeverStopsTheProgram) {
  // A folder in the file's place can be neither read nor replaced. Reading still returns true,
  // since this is not a first start, and only writing reports failure.
  fs::create_directories(File());
  EXPECT_TRUE(ReadOptions(options, volumes));
  EXPECT_EQ(options, AppOptions());
  EXPECT_FALSE(WriteOptions(options));
}

TEST_F(OptionsTest, OnlyTheUserMayReadTheFileEvenOneMadeReadableBefore) {
  ASSERT_TRUE(WriteOptions(options));
  EXPECT_EQ(fs::status(File()).permissions(), fs::perms(0600));
  // Loosened on purpose: the second write must set 0600 again and not carry over the mode of the
  // file it replaces.
  fs::permissions(File(), fs::perms(0644));
  ASSERT_TRUE(WriteOptions(options));
  EXPECT_EQ(fs::status(File()).permissions(), fs::perms(0600));
}

TEST_F(OptionsTest, AllSixValuesRoundTrip) {
  // Each value differs from its default, so one that was lost on the way would show in the
  // comparison.
  AppOptions written;
  written.StorageVolume = u"\\Second Card";
  written.FitToScreen = 0;
  written.ClearType = 0;
  written.TextSize = 0;
  written.ShowImages = 0;
  written.AddressBar = 0;
  ASSERT_TRUE(WriteOptions(written));
  EXPECT_TRUE(ReadOptions(options, volumes));
  EXPECT_EQ(options, written);
}

TEST_F(OptionsTest, TheWindowsPlaceIsKeptOnceThereIsOne) {
  AppOptions written;
  written.WindowGeometry = "AdnQywADAAAAAAAyAAAAPAAAAcEAAAIv+/A=";
  ASSERT_TRUE(WriteOptions(written));
  // The line comes after the six others and only when there is a value; kDefaultFile has none
  // because the default is empty.
  EXPECT_EQ(ReadFile(), std::string(kDefaultFile) + "WindowGeometry=" + written.WindowGeometry +
                            "\n");
  EXPECT_TRUE(ReadOptions(options, volumes));
  EXPECT_EQ(options, written);
}

TEST_F(OptionsTest, TheLayoutChoiceAndPaneWidthsAreKeptOnceChosen) {
  AppOptions written;
  written.ViewLayout = 2;
  written.PaneSizes = "AAAA/wAAAAEAAAADAAAA8g==";
  ASSERT_TRUE(WriteOptions(written));
  EXPECT_EQ(ReadFile(), std::string(kDefaultFile) + "ViewLayout=2\nPaneSizes=" + written.PaneSizes +
                            "\n");
  EXPECT_TRUE(ReadOptions(options, volumes));
  EXPECT_EQ(options, written);

  // Each bad value falls back by itself: a word is no number, so ViewLayout is 0, and a space or
  // exclamation mark is not base64, so PaneSizes is empty.
  AppOptions damaged;
  WriteFile("ViewLayout=wide\nPaneSizes=not base64!\n");
  EXPECT_TRUE(ReadOptions(damaged, volumes));
  EXPECT_EQ(damaged.ViewLayout, 0u);
  EXPECT_EQ(damaged.PaneSizes, "");
}

TEST_F(OptionsTest, AWindowPlaceThatIsNotOursIsLeftOut) {
  // Spaces, exclamation marks and backslashes are not in the base64 alphabet, and 1025 letters do
  // not divide into groups of four. The TextSize line before each of them still counts.
  for (const std::string& value :
       {std::string("not base64!"), std::string(1025, 'A'), std::string("A\\B")}) {
    AppOptions read;
    WriteFile("TextSize=3\nWindowGeometry=" + value + "\n");
    EXPECT_TRUE(ReadOptions(read, volumes));
    EXPECT_EQ(read.WindowGeometry, "") << value;
    EXPECT_EQ(read.TextSize, 3u) << value;
  }
}

}  // namespace
}  // namespace tw
