/*
 * Checks where the program keeps its data: which volume's Documents folder is used, how names are
 * joined to it, and what happens when the chosen card is missing. The layout looks at the
 * fixture's options and volumes anew when asked, so tests change these between calls. The folder
 * it finds for a volume is kept, however, until the option changes or ForgetDataFolder is called.
 * A folder set with UseDataFolder takes precedence over all of this.
 */
#include "StorageLayout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "AppOptions.h"
#include "FakeVolumes.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class StorageLayoutTest : public testing::Test {
protected:
  fs::path MainData() const { return volumes.MainDocuments() / "TWChannelsData"; }
  fs::path CardData(const std::u16string& name) const {
    return volumes.CardDocuments(name) / "TWChannelsData";
  }

  // The order matters to the tests that ask for cards by index.
  test::FakeVolumes volumes{{u"Storage Card", u"Second Card"}};
  AppOptions options;
  StorageLayout layout{volumes, options};
};

TEST_F(StorageLayoutTest, TheDataFolderIsInTheDocumentsOfTheChosenVolume) {
  EXPECT_EQ(layout.DocumentsFolderOf(u"\\"), volumes.MainDocuments());
  EXPECT_EQ(layout.DataFolderOf(u"\\Second Card"), CardData(u"Second Card"));
  // Asking about one particular volume gives nothing for a missing card; falling back to main
  // memory is left to DataFolder().
  EXPECT_EQ(layout.DataFolderOf(u"\\No Card"), std::nullopt);
  EXPECT_EQ(layout.DataFolder(), MainData());
  // A changed option takes effect at the next call, although a folder was already given out for
  // the old one.
  options.StorageVolume = u"\\Storage Card";
  EXPECT_EQ(layout.DataFolder(), CardData(u"Storage Card"));
}

TEST_F(StorageLayoutTest, DataPathJoinsARelativeNameToTheDataFolder) {
  EXPECT_EQ(layout.DataPath(u"Channel12/Story3.htm"), MainData() / "Channel12/Story3.htm");
  // Names stored by earlier versions use "\".
  EXPECT_EQ(layout.DataPath(u"Channel12\\Story3.htm"), MainData() / "Channel12/Story3.htm");
  EXPECT_EQ(layout.DataPath(u"Image7.png"), MainData() / "Image7.png");
  EXPECT_EQ(layout.DataPath(std::nullopt), std::nullopt);
  // A name that starts with a separator still lands inside the data folder.
  EXPECT_EQ(layout.DataPath(u"/etc/passwd")->lexically_normal(), MainData() / "etc/passwd");
}

TEST_F(StorageLayoutTest, TheChannelsFileFollowsAChangeOfTheStorageVolume) {
  EXPECT_EQ(layout.ChannelsFilePath(), MainData() / "TWChannels.opml");
  EXPECT_FALSE(layout.ChannelsFileExists());
  test::WriteFileBytes(MainData() / "TWChannels.opml", "<opml/>");
  EXPECT_TRUE(layout.ChannelsFileExists());

  options.StorageVolume = u"\\Storage Card";
  EXPECT_EQ(layout.ChannelsFilePath(), CardData(u"Storage Card") / "TWChannels.opml");
  // The file written to main memory does not count once the card is chosen: existence is checked
  // at the current path.
  EXPECT_FALSE(layout.ChannelsFileExists());
}

TEST_F(StorageLayoutTest, StorageCardsAreCountedAndNamedInOrder) {
  EXPECT_EQ(layout.StorageCardCount(), 2);
  EXPECT_EQ(layout.StorageCardName(0), u"Storage Card");
  EXPECT_EQ(layout.StorageCardName(1), u"Second Card");
  // An index below zero or past the last card gives no name and is not an error.
  EXPECT_EQ(layout.StorageCardName(-1), std::nullopt);
  // Count and names are asked of the volumes each time, so a removal shows at once.
  volumes.Remove(u"Second Card");
  EXPECT_EQ(layout.StorageCardCount(), 1);
  EXPECT_EQ(layout.StorageCardName(1), std::nullopt);
}

TEST_F(StorageLayoutTest, ARemovedCardFallsBackToMainMemoryAndSaysSoOnce) {
  options.StorageVolume = u"\\Storage Card";
  volumes.Remove(u"Storage Card");
  EXPECT_EQ(layout.ChannelsFilePath(), MainData() / "TWChannels.opml");
  EXPECT_EQ(layout.DataPath(u"Channel12.xml"), MainData() / "Channel12.xml");
  // The card's name appears without the backslash that the option has in front of it.
  EXPECT_EQ(layout.TakeFallbackNotice(),
            u"Storage card 'Storage Card' is not available. Tidewire keeps its data in main memory "
            u"until the card is back.");
  EXPECT_EQ(layout.TakeFallbackNotice(), std::nullopt);
  // Looking for the folder again finds the card still missing, but the user has been told already
  // and gets no second notice.
  layout.ForgetDataFolder();
  EXPECT_EQ(layout.DataFolder(), MainData());
  EXPECT_EQ(layout.TakeFallbackNotice(), std::nullopt);
  // The option still names the card, for the next start.
  EXPECT_EQ(options.StorageVolume, u"\\Storage Card");
}

TEST_F(StorageLayoutTest, TheNoticeIsThereBeforeAnyPathWasAskedFor) {
  options.StorageVolume = u"\\Gone";
  // Asking for the notice must itself look for the data folder; otherwise a caller who asks first
  // would learn nothing.
  EXPECT_TRUE(layout.TakeFallbackNotice());
}

TEST_F(StorageLayoutTest, NoNoticeWhenTheChosenVolumeIsPresent) {
  options.StorageVolume = u"\\Second Card";
  EXPECT_EQ(layout.DataFolder(), CardData(u"Second Card"));
  EXPECT_EQ(layout.TakeFallbackNotice(), std::nullopt);
}

TEST_F(StorageLayoutTest, ACardInsertedLaterIsUsedOnceTheStoreClosed) {
  options.StorageVolume = u"\\Late Card";
  // This first call is part of the test: it settles the session on main memory before the card
  // appears.
  EXPECT_EQ(layout.DataFolder(), MainData());
  volumes.Insert(u"Late Card");
  // One session keeps its files on one volume.
  EXPECT_EQ(layout.DataFolder(), MainData());
  // Dropping the kept folder is what lets the next call find the new card; inserting it was not
  // enough.
  layout.ForgetDataFolder();
  EXPECT_EQ(layout.DataFolder(), CardData(u"Late Card"));
}

// A tool told where to work must stay there: neither the option, nor a missing card, nor closing
// the store may move it back to a volume's data folder.
TEST_F(StorageLayoutTest, AChosenDataFolderWinsOverTheStorageVolume) {
  const test::TempDir chosen;
  // The card is missing on purpose: with a chosen folder there is no fallback, and so no notice
  // either.
  options.StorageVolume = u"\\Gone";
  layout.UseDataFolder(chosen.Path());
  EXPECT_EQ(layout.DataFolder(), chosen.Path());
  EXPECT_EQ(layout.ChannelsFilePath(), chosen / "TWChannels.opml");
  EXPECT_EQ(layout.DataPath(u"Channel12\\Story3.htm"), chosen / "Channel12/Story3.htm");
  EXPECT_EQ(layout.TakeFallbackNotice(), std::nullopt);
  layout.ForgetDataFolder();
  // Both ways of making the layout look again are used together here, and neither may replace the
  // chosen folder.
  options.StorageVolume = u"\\Storage Card";
  EXPECT_EQ(layout.DataFolder(), chosen.Path());
  // The volumes themselves are still there to be asked about.
  EXPECT_EQ(layout.DataFolderOf(u"\\Storage Card"), CardData(u"Storage Card"));
}

TEST_F(StorageLayoutTest, AnEmptyChosenDataFolderIsNoDataFolder) {
  // An empty path must not be taken as a relative one, which would put the data in the current
  // folder.
  layout.UseDataFolder(fs::path());
  EXPECT_EQ(layout.DataFolder(), std::nullopt);
  // Without a data folder this function returns an empty path where DataFolder() returns nullopt,
  // so callers have to test for emptiness.
  EXPECT_EQ(layout.ChannelsFilePath(), fs::path());
  EXPECT_FALSE(layout.ChannelsFileExists());
}

TEST(StorageLayout, NoDataFolderWithoutAnyDocumentsFolder) {
  // FakeVolumes gives a Documents folder for main memory in any case, so this situation needs
  // volumes of its own. Here even the fallback finds nothing, and each question must still get an
  // empty answer.
  struct NoVolumes : Volumes {
    std::vector<std::u16string> CardNames() const override { return {}; }
    std::optional<fs::path> DocumentsFolderOf(std::u16string_view) const override {
      return std::nullopt;
    }
  } volumes;
  const AppOptions options;
  StorageLayout layout(volumes, options);
  EXPECT_EQ(layout.DataFolder(), std::nullopt);
  EXPECT_EQ(layout.DataPath(u"Channel1.xml"), std::nullopt);
  EXPECT_EQ(layout.ChannelsFilePath(), fs::path());
  EXPECT_FALSE(layout.ChannelsFileExists());
}

}  // namespace
}  // namespace tw
