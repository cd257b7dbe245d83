// A disk that fills up while the store is saved or the data folder moved: every file stays whole
// and readable, old or new, and the operation says that it failed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "ChannelFiles.h"
#include "FakeVolumes.h"
#include "PasswordProtector.h"
#include "ScopedWriteFault.h"
#include "StorageLayout.h"
#include "StorePersistence.h"
#include "StoredFeed.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFeed = R"(<?xml version="1.0"?>
<rss version="2.0"><channel><title>Feed</title>
<item><title>One</title><link>https://example.org/1</link></item>
<item><title>Two</title><link>https://example.org/2</link></item>
</channel></rss>
)";

using Files = std::map<std::string, std::string>;

// Every file below the folder, by its name relative to it, with its bytes.
Files FilesBelow(const fs::path& folder) {
  Files files;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->is_regular_file()) {
      files[entry->path().lexically_relative(folder)] = test::ReadFileBytes(entry->path());
    }
  }
  return files;
}

void PutFiles(const fs::path& folder, const Files& files) {
  for (const auto& [name, bytes] : files) test::WriteFileBytes(folder / name, bytes);
}

std::size_t CountRead(const Channel& channel) {
  return static_cast<std::size_t>(channel.CountReadItems());
}

class WriteFaultTest : public testing::Test {
protected:
  fs::path ChannelsFile() const { return mainData / "TWChannels.opml"; }
  fs::path FeedFile() const { return mainData / "Channel1.xml"; }

  Channel& AddChannelWithFeed() {
    store.categories.push_back(std::make_unique<Category>(u"News"));
    auto channel = std::make_shared<Channel>();
    channel->ID = 1;
    channel->xmlUrl = u"https://example.org/feed";
    test::WriteFileBytes(FeedFile(), kFeed);
    EXPECT_TRUE(ReadStoredFeed(*channel, FeedFile()));
    Channel& added = *channel;
    store.categories[0]->AppendChannel(std::move(channel));
    return added;
  }

  // Both files load as they are, and the stored feed holds this many read items.
  void ExpectReadable(std::size_t readItems) {
    ChannelStore reopened;
    EXPECT_TRUE(OpenChannelsFile(reopened, layout, passwords).read);
    Channel fresh;
    EXPECT_TRUE(ReadStoredFeed(fresh, FeedFile()));
    EXPECT_EQ(CountRead(fresh), readItems);
  }

  test::FakeVolumes volumes{{u"Card"}};
  AppOptions options;
  StorageLayout layout{volumes, options};
  const fs::path mainData = volumes.MainDocuments() / "TWChannelsData";
  const fs::path cardData = volumes.CardDocuments(u"Card") / "TWChannelsData";
  test::TempDir keys;
  PasswordProtector passwords{keys.Path()};
  ChannelStore store;
};

TEST_F(WriteFaultTest, SaveAllOnAFullDiskLeavesEveryFileOldOrNewAndFails) {
  Channel& channel = AddChannelWithFeed();
  // A title this long makes the channels file many times the size of the stored feed.
  channel.title = std::u16string(6000, u'o');
  ASSERT_TRUE(SaveAll(store, layout, passwords));
  const Files before = FilesBelow(mainData);
  channel.title = std::u16string(6000, u'n');
  channel.MarkAllItems(true);

  struct Case {
    const char* name;
    std::uintmax_t space;
    bool feedWritten;
  };
  const Case cases[] = {
      {"no room at all", 0, false},
      {"room for part of the stored feed", 100, false},
      {"room for the stored feed only", 3000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutFiles(mainData, before);
    {
      const test::ScopedWriteFault full(mainData, c.space);
      EXPECT_FALSE(SaveAll(store, layout, passwords));
    }
    EXPECT_EQ(test::ReadFileBytes(ChannelsFile()), before.at("TWChannels.opml"));
    if (!c.feedWritten) {
      EXPECT_EQ(test::ReadFileBytes(FeedFile()), kFeed);
    }
    // No temporary file is left beside them.
    EXPECT_EQ(FilesBelow(mainData).size(), before.size());
    ExpectReadable(c.feedWritten ? 2 : 0);
    // The read state is written again by the next save, unless it is in the stored feed already.
    EXPECT_EQ(channel.itemsChanged, !c.feedWritten);
  }

  ASSERT_TRUE(SaveAll(store, layout, passwords));
  ExpectReadable(2);
  ChannelStore reopened;
  ASSERT_TRUE(OpenChannelsFile(reopened, layout, passwords).read);
  EXPECT_EQ(reopened.categories.at(0)->ChannelAt(0)->title, channel.title);
}

TEST_F(WriteFaultTest, WriteItemStateOnAFullDiskFailsAndKeepsTheStoredFeed) {
  Channel& channel = AddChannelWithFeed();
  channel.MarkAllItems(true);
  {
    const test::ScopedWriteFault full(mainData, 100);
    EXPECT_FALSE(WriteItemState(channel, FeedFile()));
  }
  EXPECT_EQ(FilesBelow(mainData), (Files{{"Channel1.xml", kFeed}}));
  EXPECT_TRUE(WriteItemState(channel, FeedFile()));
  Channel fresh;
  ASSERT_TRUE(ReadStoredFeed(fresh, FeedFile()));
  EXPECT_EQ(CountRead(fresh), 2u);
}

// Whatever fits is moved; each file is then whole in exactly one of the two folders, and a file of
// the same name already on the card is either replaced whole or left as it was.
TEST_F(WriteFaultTest, AMoveOntoAFullCardKeepsEveryFileWholeInOneFolderOrTheOther) {
  const Files data = {{"TWChannels.opml", "<opml version=\"1.0\"/>"},
                      {"Channel7.xml", std::string(700, 'f')},
                      {"Image7.gif", std::string(300, 'g')},
                      {"Channel7/Story1.htm", std::string(500, 's')},
                      {"Channel7/Podcast1.mp3", std::string(3000, 'p')}};
  const Files stale = {{"Channel7.xml", "stale feed"}};

  for (const std::uintmax_t space : {0, 600, 2000}) {
    SCOPED_TRACE(space);
    fs::remove_all(mainData);
    fs::remove_all(cardData);
    PutFiles(mainData, data);
    PutFiles(cardData, stale);
    {
      const test::ScopedWriteFault full(cardData, space);
      EXPECT_EQ(MoveDataFolder(layout, u"\\Card"), DataFolderMove::SomeFilesStayed);
    }
    const Files left = FilesBelow(mainData);
    Files moved = FilesBelow(cardData);
    for (const auto& [name, bytes] : data) {
      SCOPED_TRACE(name);
      const bool stayed = left.contains(name);
      EXPECT_EQ(stayed ? left.at(name) : moved[name], bytes);
      if (stayed && moved.contains(name)) {
        EXPECT_EQ(moved.at(name), stale.at(name));
      }
      moved.erase(name);
    }
    EXPECT_EQ(moved, (Files{})) << "the card holds no other file, cut or temporary";
  }

  EXPECT_EQ(MoveDataFolder(layout, u"\\Card"), DataFolderMove::MovedAll);
  EXPECT_EQ(FilesBelow(cardData), data);
  EXPECT_FALSE(fs::exists(mainData));
}

}  // namespace
}  // namespace tw
