/*
 * Checks how a channel's files on disk are named, found, deleted and moved between volumes. The
 * fixture sets up a fake main memory and cards over real folders; the tests put small files there,
 * call the function and look at what is left. Stored names become paths only when they stay within
 * the channel's own files, and deletion must keep to that because such names can come from a feed.
 * The move tests cover name clashes, a target that is the source itself or lies inside it, and a
 * volume that is absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "ChannelFiles.h"
#include "FakeVolumes.h"
#include "StorageLayout.h"
#include "StorageNames.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr int kChannelId = 7;

// gtest builds a new fixture for each test, so changes to the channel or the options do not carry
// over from one test to the next.
class ChannelFilesTest : public testing::Test {
protected:
  ChannelFilesTest() {
    channel.ID = kChannelId;
    channel.xmlUrl = u"http://example.com/feed";
  }

  fs::path Main(const std::string& name) const { return mainData / name; }
  fs::path Card(const std::string& name) const { return cardData / name; }
  // The tests pass paths in folders they have not made, so this relies on WriteFileBytes to create
  // what is missing.
  static void Put(const fs::path& path, const std::string& bytes = "bytes") {
    test::WriteFileBytes(path, bytes);
  }

  FeedItem& AddItem(OptionalText enclosureUrl = std::nullopt, int mediaKind = 0) {
    auto item = std::make_unique<FeedItem>();
    item->enclosureUrl = std::move(enclosureUrl);
    item->mediaKind = mediaKind;
    // Taken before the pointer is moved away. The reference stays good because only the ownership
    // passes to the channel; the item itself keeps its place in memory.
    FeedItem& added = *item;
    channel.AppendItem(std::move(item));
    return added;
  }

  // Every file below the folder, by its name relative to it.
  static std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      // Folders are left out, so a test that cares about an empty folder has to ask for it
      // separately.
      if (entry.is_regular_file()) names.push_back(entry.path().lexically_relative(folder));
    }
    // Directory iteration has no fixed order; sorting lets the callers compare with a written
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Members are initialized in the order of their declaration. The layout and both data folders
  // are built from volumes, so it has to stay above them.
  test::FakeVolumes volumes{{u"Card", u"Link", u"Inner"}};
  AppOptions options;
  StorageLayout layout{volumes, options};
  const fs::path mainData = volumes.MainDocuments() / "TWChannelsData";
  const fs::path cardData = volumes.CardDocuments(u"Card") / "TWChannelsData";
  Channel channel;
};

TEST_F(ChannelFilesTest, StoredNamesReachOnlyTheChannelsOwnFiles) {
  struct Case {
    OptionalText name;
    std::optional<std::string> path;
  };
  // Either slash separates folders, but empty, "." and ".." parts are refused, even where the path
  // would lead back inside. The number must be the whole ID: Image7.gif passes and Image70.gif
  // does not. Channel7 alone is the folder and not a file in it. The last name gives its length,
  // 16, because a plain literal would end at the null character and leave Channel7/x, which is
  // allowed.
  const Case cases[] = {
      {u"Channel7.xml", "Channel7.xml"},
      {u"Image7.gif", "Image7.gif"},
      {u"Image7", "Image7"},
      {u"Channel7/EmbedImage1_1.jpg", "Channel7/EmbedImage1_1.jpg"},
      {u"Channel7\\Story1.htm", "Channel7/Story1.htm"},
      {u"Channel7/deeper/x", "Channel7/deeper/x"},
      {std::nullopt, std::nullopt},
      {u"", std::nullopt},
      {u"../../x", std::nullopt},
      {u"..\\..\\x", std::nullopt},
      {u"Channel7/../Channel8/x", std::nullopt},
      {u"Channel7/./x", std::nullopt},
      {u"Channel7//x", std::nullopt},
      {u"Channel7/", std::nullopt},
      {u"/etc/passwd", std::nullopt},
      {u"\\etc\\passwd", std::nullopt},
      {u"Channel8/x", std::nullopt},
      {u"channel7/x", std::nullopt},
      {u"Channel8.xml", std::nullopt},
      {u"Image70.gif", std::nullopt},
      {u"TWChannels.opml", std::nullopt},
      {u"Channel7", std::nullopt},
      {std::u16string(u"Channel7/x\0/../y", 16), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? ToNarrow(*c.name) : "(absent)");
    const auto path = ConfinedDataPath(layout, kChannelId, c.name);
    if (c.path) {
      ASSERT_TRUE(path.has_value());
      EXPECT_EQ(*path, Main(*c.path));
    } else {
      EXPECT_EQ(path, std::nullopt);
    }
  }
}

TEST_F(ChannelFilesTest, StoredFeedExistsOnlyForAChannelWithAnAddress) {
  // The file is there from the start, so the first answer is false for want of an address and not
  // for want of a file.
  Put(Main("Channel7.xml"));
  channel.xmlUrl.reset();
  EXPECT_FALSE(StoredFeedExists(channel, layout));
  EXPECT_EQ(channel.storedFeedName, std::nullopt);

  channel.xmlUrl = u"http://example.com/feed";
  EXPECT_TRUE(StoredFeedExists(channel, layout));
  EXPECT_EQ(channel.storedFeedName, u"Channel7.xml");
  // The stored name is filled in by now, yet the answer turns false: the disk is asked again on
  // each call.
  fs::remove(Main("Channel7.xml"));
  EXPECT_FALSE(StoredFeedExists(channel, layout));
}

TEST_F(ChannelFilesTest, PodcastExistsLooksForTheFinishedFileOnly) {
  // Takes place 1 in the list, so that the items added after it stand at places 2, 3 and 4, the
  // numbers used in the Podcast file names below.
  AddItem();
  FeedItem& empty = AddItem(u"");
  FeedItem& third = AddItem(u"http://example.com/episode?id=3", 1);
  // The name is made from the channel ID, the address and the media kind; the item's place has no
  // part in it.
  const std::string file = ToNarrow(PodcastFileName(7, u"http://example.com/episode?id=3", 1));
  EXPECT_FALSE(PodcastExists(channel, third, layout));
  // With only the .part file on disk the download is not finished, so it must not count as the
  // podcast.
  Put(Main(file + ".part"));
  EXPECT_FALSE(PodcastExists(channel, third, layout));
  Put(Main(file));
  EXPECT_TRUE(PodcastExists(channel, third, layout));
  // A file of the place the item holds is another address's.
  FeedItem& fourth = AddItem(u"http://example.com/episode?id=4", 1);
  Put(Main("Channel7/Podcast4.mp3"));
  EXPECT_FALSE(PodcastExists(channel, fourth, layout));

  // Place 2 with no extension is the name an empty address might lead to. Even with that file
  // present, an item without an address has no podcast.
  Put(Main("Channel7/Podcast2."));
  EXPECT_FALSE(PodcastExists(channel, empty, layout));
}

TEST_F(ChannelFilesTest, DeletingAChannelRemovesItsFilesAndFolderAndNothingElse) {
  channel.image.url = u"http://example.com/logo.png";
  channel.image.localName = u"Image7.png";
  // The empty name in the middle must not stop the deletion, and the last one uses a backslash, as
  // stored names may.
  AddItem().embeddedImages = {u"Channel7/EmbedImage1_1.jpg", u"", u"Channel7\\EmbedImage1_2"};
  AddItem(u"http://example.com/episode.ogg", 1);
  const std::vector<std::string> own = {"Channel7.xml", "Image7.png", "Channel7/EmbedImage1_1.jpg",
                                        "Channel7/EmbedImage1_2", "Channel7/Story1.htm",
                                        "Channel7/Story2.htm", "Channel7/Podcast2.ogg",
                                        "Channel7/Podcast2.ogg.part",
                                        // Files of items that are no longer in the list.
                                        "Channel7/Story9.htm", "Channel7/Podcast9.mp3"};
  // Image70.png begins like this channel's Image7, so deleting by a bare prefix would take it
  // along.
  const std::vector<std::string> others = {"TWChannels.opml", "Channel8.xml", "Image8.gif",
                                           "Image70.png", "Channel8/Story1.htm"};
  for (const std::string& name : own) Put(Main(name));
  for (const std::string& name : others) Put(Main(name));

  EXPECT_TRUE(DeleteChannelFiles(channel, layout));
  for (const std::string& name : own) EXPECT_FALSE(fs::exists(Main(name))) << name;
  EXPECT_FALSE(fs::exists(Main("Channel7")));
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(Main(name))) << name;
}

TEST_F(ChannelFilesTest, DeletingAChannelLearnsAnUnknownPictureFromItsStoredFeed) {
  // The picture's local name is not set here. It can be learned only from Channel12.xml, which is
  // itself due for deletion, so DeleteChannelFiles has to read the feed before it removes it.
  channel.ID = 12;
  Put(Main("Channel12.xml"), test::ReadFileBytes(test::DataFile("feeds/rss2/main_paths.xml")));
  Put(Main("Image12.gif"));
  Put(Main("Channel12/Story1.htm"));

  EXPECT_TRUE(DeleteChannelFiles(channel, layout));
  EXPECT_EQ(channel.image.localName, u"Image12.gif");
  EXPECT_FALSE(fs::exists(Main("Image12.gif")));
  EXPECT_FALSE(fs::exists(Main("Channel12.xml")));
  EXPECT_FALSE(fs::exists(Main("Channel12")));
}

TEST_F(ChannelFilesTest, EmbeddedImageNamesOutsideTheChannelDeleteNothing) {
  const test::TempDir elsewhere;
  const fs::path absolute = elsewhere / "passwd";
  // This is where ../../x leads from the data folder: one step up is the documents folder, the
  // second its parent.
  const fs::path above = volumes.MainDocuments().parent_path() / "x";
  const std::vector<fs::path> outside = {absolute,
                                         above,
                                         Main("Channel8/x"),
                                         Main("Channel8/y"),
                                         Main("Channel8.xml"),
                                         Main("TWChannels.opml")};
  for (const fs::path& path : outside) Put(path);

  // Names as a feed could bring them: held in memory, and read from the stored feed when the
  // channel knows nothing of its picture yet.
  AddItem().embeddedImages = {u"../../x",      ToWide(absolute.string()),
                              u"Channel8/x",   u"Channel7/../Channel8/y",
                              u"Channel8.xml", u"TWChannels.opml"};
  // Refused names do not make the deletion fail; it passes over them and still returns true.
  EXPECT_TRUE(DeleteChannelFiles(channel, layout));
  for (const fs::path& path : outside) EXPECT_TRUE(fs::exists(path)) << path;

  // This channel starts with nothing but its ID, so the image names can reach it only through the
  // stored feed written next.
  Channel fromFeed;
  fromFeed.ID = kChannelId;
  Put(Main("Channel7.xml"),
      test::ReadFileBytes(test::DataFile("store/embed_images_outside_channel_folder.xml")));
  Put(Main("Channel7/EmbedImage1_1.jpg"));
  EXPECT_TRUE(DeleteChannelFiles(fromFeed, layout));
  ASSERT_EQ(fromFeed.Items().size(), 1u);
  // All seven names were read into the item, so it is the check at deletion, not the reading, that
  // keeps the files outside in place.
  EXPECT_EQ(fromFeed.Items().front()->embeddedImages.size(), 7u);
  EXPECT_FALSE(fs::exists(Main("Channel7")));
  for (const fs::path& path : outside) EXPECT_TRUE(fs::exists(path)) << path;
}

TEST_F(ChannelFilesTest, MovingTheDataFolderReplacesFilesOfTheSameNames) {
  Put(Main("TWChannels.opml"), "moved list");
  Put(Main("Channel7.xml"), "moved feed");
  Put(Main("Image7.gif"), "moved picture");
  Put(Main("Channel7/Story1.htm"), "moved story");
  // An empty folder, to show that folders move even when no file takes them along.
  fs::create_directories(Main("Channel9"));
  Put(Card("TWChannels.opml"), "stale list");
  Put(Card("Channel7/Story1.htm"), "stale story");
  // Only the card has this file. The move merges into the folder already there and does not clear
  // it first.
  Put(Card("Channel8.xml"), "kept feed");

  // The volume is given with its leading backslash, while CardDocuments takes the bare name.
  EXPECT_EQ(MoveDataFolder(layout, u"\\Card"), DataFolderMove::MovedAll);
  EXPECT_FALSE(fs::exists(mainData));
  EXPECT_EQ(FilesBelow(cardData),
            (std::vector<std::string>{"Channel7.xml", "Channel7/Story1.htm", "Channel8.xml",
                                      "Image7.gif", "TWChannels.opml"}));
  EXPECT_EQ(test::ReadFileBytes(Card("TWChannels.opml")), "moved list");
  EXPECT_EQ(test::ReadFileBytes(Card("Channel7/Story1.htm")), "moved story");
  EXPECT_EQ(test::ReadFileBytes(Card("Channel8.xml")), "kept feed");
  EXPECT_TRUE(fs::is_directory(Card("Channel9")));
}

TEST_F(ChannelFilesTest, AFileThatCannotBeMovedStaysWithItsFolders) {
  Put(Main("Channel7.xml"), "feed");
  Put(Main("Channel7/Story1.htm"), "story");
  Put(Main("Channel8/Story1.htm"), "other story");
  // Something of another kind already holds the names on the new volume.
  fs::create_directories(Card("Channel7.xml"));
  Put(Card("Channel8"), "a file where a folder should be");

  // Channel7.xml is blocked by a folder of that name, and Channel8/Story1.htm by a file where its
  // folder should be. Channel7/Story1.htm has nothing in its way and still moves, so one failure
  // does not end the move.
  EXPECT_EQ(MoveDataFolder(layout, u"\\Card"), DataFolderMove::SomeFilesStayed);
  EXPECT_EQ(FilesBelow(mainData),
            (std::vector<std::string>{"Channel7.xml", "Channel8/Story1.htm"}));
  EXPECT_EQ(test::ReadFileBytes(Main("Channel7.xml")), "feed");
  EXPECT_EQ(test::ReadFileBytes(Card("Channel7/Story1.htm")), "story");
  // FilesBelow lists regular files only, so the folder that holds the feed's name needs this check
  // of its own.
  EXPECT_TRUE(fs::is_directory(Card("Channel7.xml")));
  // A cut copy never stands under a real name, and no temporary copy is left behind.
  EXPECT_EQ(FilesBelow(cardData), (std::vector<std::string>{"Channel7/Story1.htm", "Channel8"}));
}

TEST_F(ChannelFilesTest, MovingOntoTheSameFolderOrIntoItselfChangesNothing) {
  Put(Main("Channel7.xml"), "feed");
  Put(Main("Channel7/Story1.htm"), "story");
  fs::create_directories(Main("sub"));
  // The same documents folder under another name, and one inside the data folder.
  fs::create_directories(volumes.CardDocuments(u"Link").parent_path());
  // A link can be made only in a folder that exists and under a name still free, hence the parent
  // alone is created beforehand.
  fs::create_directory_symlink(volumes.MainDocuments(), volumes.CardDocuments(u"Link"));
  fs::create_directories(volumes.CardDocuments(u"Inner").parent_path());
  fs::create_directory_symlink(Main("sub"), volumes.CardDocuments(u"Inner"));

  const std::vector<std::string> before = FilesBelow(mainData);
  // A lone backslash stands for the main memory, where the data already is. Nothing needs to move,
  // and that counts as success.
  EXPECT_EQ(MoveDataFolder(layout, u"\\"), DataFolderMove::MovedAll);
  // The path differs but leads to the same folder. Comparing the texts alone would miss this, and
  // replacing files of the same names would then work on the sources themselves.
  EXPECT_EQ(MoveDataFolder(layout, u"\\Link"), DataFolderMove::MovedAll);
  // Here the target would be sub/TWChannelsData within the data folder, so a move would keep
  // copying into the tree it is reading. It is refused and reported as files that stayed.
  EXPECT_EQ(MoveDataFolder(layout, u"\\Inner"), DataFolderMove::SomeFilesStayed);
  EXPECT_EQ(FilesBelow(mainData), before);
  EXPECT_EQ(test::ReadFileBytes(Main("Channel7/Story1.htm")), "story");
  // The refusal comes before the target folder is created.
  EXPECT_FALSE(fs::exists(Main("sub/TWChannelsData")));
}

TEST_F(ChannelFilesTest, MovingToAVolumeThatIsNotThereMovesNothing) {
  Put(Main("Channel7.xml"), "feed");
  // No such volume was given to the fixture. The move reports that files stayed, and the source
  // keeps its contents.
  EXPECT_EQ(MoveDataFolder(layout, u"\\Missing"), DataFolderMove::SomeFilesStayed);
  EXPECT_EQ(test::ReadFileBytes(Main("Channel7.xml")), "feed");
}

}  // namespace
}  // namespace tw
