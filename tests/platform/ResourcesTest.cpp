/*
 * Checks the table of numbered texts through both ways of asking for a row, by plain number and by
 * StringId. The tests share no state and only read the table, so their order does not matter.
 * Expected texts are written out in full, which means rewording a row has to be matched here.
 */
#include <gtest/gtest.h>

#include <string>

#include "Resources.h"

namespace tw {
namespace {

// A number without a row, such as 1, gives an empty text rather than an error.
TEST(Resources, NumberedTextsComeFromTheTable) {
  EXPECT_EQ(ResourceString(40005), u"Tidewire");
  EXPECT_EQ(ResourceString(1), u"");
}

// Rows come back raw: without a value to fill in, "%s" stays in the text, and "&&" is not folded
// into one "&".
TEST(Resources, TextsKeepTheirSpacesQuotesAndPlaceholders) {
  EXPECT_EQ(ResourceString(40227), u"Default");
  EXPECT_EQ(ResourceString(40242), u"Main Memory");
  EXPECT_EQ(ResourceString(40245), u"Failed to parse the channel");
  EXPECT_EQ(ResourceString(40244), u"Failed to download the channel; Error code: ");
  EXPECT_EQ(ResourceString(40211), u"Failed to open Channels file '%s'.");
  EXPECT_EQ(ResourceString(40032), u"Date && Time");
  EXPECT_TRUE(ResourceString(40258).starts_with(u"<center><img src=\"tw_logo.bmp\">"));
}

// A name reads the row of its number, whatever the row's text holds (a ";", "&&", a trailing
// space), and the rows this program adds read as the messages did before they had a number.
TEST(Resources, NamesReadTheRowsOfTheirNumbers) {
  // Number and text are stored separately so that a shifted enumerator and a changed row fail on
  // different lines.
  const struct {
    StringId id;
    int number;
    std::u16string text;
  } cases[] = {
      {StringId::ProgramTitle, 102, u"Tidewire Pro"},
      {StringId::SortByDate, 40032, u"Date && Time"},
      {StringId::DownloadFailed, 40244, u"Failed to download the channel; Error code: "},
      {StringId::StopRefreshChannelLabel, 40283, u"Stop Refresh"},
      {StringId::StorageCardFallback, 41001,
       u"Storage card '%s' is not available. Tidewire keeps its data in main memory until the "
       u"card is back."},
      {StringId::ChannelsFileSaveFailed, 41002, u"Failed to save Channels file '%s'."},
      {StringId::UnreadableFileKept, 41003, u"The file was kept as '%s'."},
      {StringId::PodcastNotCopied, 41004, u"Couldn't copy the file."},
      {StringId::DataFolderInUse, 41005,
       u"The data folder '%s' is in use by another Tidewire program."},
      {StringId::PodcastInUse, 41006,
       u"Couldn't delete the file because it's used by another application. Please close that "
       u"application and try again."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.id), c.number);
    EXPECT_EQ(ResourceString(c.id), c.text) << c.number;
  }
}

// The value is not searched again, so a "%s" inside it survives. A row without a placeholder comes
// back unchanged and the value is dropped.
TEST(Resources, AValueTakesThePlaceOfTheFirstPlaceholderOnly) {
  EXPECT_EQ(ResourceString(StringId::ChannelsFileSaveFailed, u"/srv/%s/TWChannels.opml"),
            u"Failed to save Channels file '/srv/%s/TWChannels.opml'.");
  EXPECT_EQ(ResourceString(StringId::PodcastNotCopied, u"/srv"), u"Couldn't copy the file.");
}

}  // namespace
}  // namespace tw
