#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FakeVolumes.h"
#include "StoreDump.h"
#include "StorePersistence.h"
#include "StoredFeed.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Holds no read state, so any item state that a save writes makes the file differ from this text.
constexpr const char* kFeed = R"(<?xml version="1.0"?>
<rss version="2.0"><channel><title>Feed</title>
<item><title>One</title><link>https://example.org/1</link></item>
<item><title>Two</title><link>https://example.org/2</link></item>
</channel></rss>
)";

// += on a path appends to the file name without a separator, where / would start a new component:
// TWChannels.opml becomes TWChannels.opml.bad.
fs::path WithSuffix(fs::path path, const char* suffix) {
  path += suffix;
  return path;
}

// The key has a temporary folder of its own, apart from the data folder. `keys` must stay above
// `passwords`, which takes its path, and `volumes` and `options` above `layout`.
class OpenSaveTest : public testing::Test {
protected:
  fs::path DataFolder() const { return volumes.MainDocuments() / "TWChannelsData"; }
  fs::path ChannelsFile() const { return DataFolder() / "TWChannels.opml"; }
  fs::path BadCopy() const { return WithSuffix(ChannelsFile(), ".bad"); }

  ChannelsFileOpening Open() { return OpenChannelsFile(store, layout, passwords); }
  std::vector<std::int32_t> Ids(std::size_t category) const {
    std::vector<std::int32_t> ids;
    for (const auto& channel : store.categories[category]->Channels()) ids.push_back(channel->ID);
    return ids;
  }
  // A channel whose items were read from its stored feed in the data folder.
  Channel& AddChannelWithFeed(std::int32_t id) {
    // The first call makes the category; later calls add to the same one, so all these channels
    // are in categories[0].
    if (store.categories.empty()) store.categories.push_back(std::make_unique<Category>(u"C"));
    auto channel = std::make_shared<Channel>();
    channel->ID = id;
    channel->xmlUrl = u"https://example.org/" + IntToText(id);
    test::WriteFileBytes(FeedFile(id), kFeed);
    EXPECT_TRUE(ReadStoredFeed(*channel, FeedFile(id)));
    // Taken before the move, which leaves the local pointer empty. The store then keeps the
    // channel alive for as long as the caller uses the reference.
    Channel& added = *channel;
    store.categories[0]->AppendChannel(std::move(channel));
    return added;
  }
  fs::path FeedFile(std::int32_t id) const {
    return DataFolder() / ("Channel" + std::to_string(id) + ".xml");
  }

  test::FakeVolumes volumes;
  AppOptions options;
  StorageLayout layout{volumes, options};
  test::TempDir keys;
  PasswordProtector passwords{keys.Path()};
  ChannelStore store;
};

TEST_F(OpenSaveTest, AnAbsentChannelsFileOpensAnEmptyStoreThatSavesIntoANewDataFolder) {
  const ChannelsFileOpening opening = Open();
  EXPECT_FALSE(opening.read);
  EXPECT_FALSE(opening.existed);
  EXPECT_FALSE(opening.keptCopy);
  EXPECT_EQ(opening.path, ChannelsFile());
  EXPECT_FALSE(fs::exists(BadCopy()));

  EXPECT_TRUE(SaveAll(store, layout, passwords));
  EXPECT_TRUE(fs::exists(ChannelsFile()));
}

TEST_F(OpenSaveTest, SavingFailsQuietlyWhenTheDataFolderCannotBeMade) {
  // A plain file with the folder's name keeps the folder from being created.
  test::WriteFileBytes(volumes.MainDocuments() / "TWChannelsData", "a file in the way");
  EXPECT_FALSE(SaveAll(store, layout, passwords));
}

TEST_F(OpenSaveTest, OpeningGivesEveryChannelAnIdOfItsOwn) {
  fs::create_directories(DataFolder());
  fs::copy_file(test::DataFile("opml/ids_missing_and_duplicate.opml"), ChannelsFile());
  const ChannelsFileOpening opening = Open();
  ASSERT_TRUE(opening.read);
  EXPECT_TRUE(opening.existed);
  // "No ID" and the second "4" get fresh IDs; the first holder of 4 keeps the files named so.
  EXPECT_EQ(Ids(0), (std::vector<std::int32_t>{11, 4, 10}));
  EXPECT_EQ(Ids(1), (std::vector<std::int32_t>{12, 9}));
  // The highest ID that stays is 10, so the fresh ones are 11 and 12 in the order of the file, and
  // the counter ends at 13.
  EXPECT_EQ(store.nextID, 13);
}

// The file is read apart from the store and then taken in: what the file does not say keeps the
// store's value.
TEST_F(OpenSaveTest, SettingsTheFileLeavesOutKeepTheStoresAndTheOthersAreTheFiles) {
  test::WriteFileBytes(ChannelsFile(), R"(<opml version="1.0"><head><options>
<channels newChannels="yes"/><channel sortBy="2"/></options></head>
<body><outline text="News"><outline text="A" xmlUrl="https://a.example/" ID="7"/></outline></body>
</opml>)");
  store.view.newHeadlinesOnly = true;
  store.view.categoryFilter = 0;
  ASSERT_TRUE(Open().read);
  EXPECT_TRUE(store.view.newChannelsOnly);
  EXPECT_EQ(store.view.sortKind, SortKind::ByStatus);
  EXPECT_TRUE(store.view.newHeadlinesOnly);
  EXPECT_EQ(store.view.categoryFilter, 0);
  EXPECT_EQ(store.nextID, 8);
  EXPECT_EQ(Ids(0), std::vector<std::int32_t>{7});
}

TEST_F(OpenSaveTest, AnUnreadableChannelsFileIsCopiedBeforeTheNextSaveReplacesIt) {
  const std::string unreadable[] = {
      test::ReadFileBytes(test::DataFile("opml/not_well_formed.opml")),
      test::ReadFileBytes(test::DataFile("opml/root_is_rss.opml")),
  };
  // The second round fails while a copy from the first is in place, so the older copy has to move
  // on to .bad.1 before the new one is written.
  for (const std::string& bytes : unreadable) {
    test::WriteFileBytes(ChannelsFile(), bytes);
    const ChannelsFileOpening opening = Open();
    EXPECT_FALSE(opening.read);
    EXPECT_TRUE(opening.existed);
    EXPECT_EQ(opening.keptCopy, BadCopy());
    EXPECT_EQ(test::ReadFileBytes(BadCopy()), bytes);
    EXPECT_TRUE(store.categories.empty());
    EXPECT_EQ(OpenFailureMessage(opening),
              u"Failed to open Channels file '" + ToWide(ChannelsFile().string()) +
                  u"'. The file was kept as '" + ToWide(BadCopy().string()) + u"'.");
  }
  // The copy of the first failure is kept one generation longer.
  EXPECT_EQ(test::ReadFileBytes(WithSuffix(BadCopy(), ".1")), unreadable[0]);

  // Saving replaces the unreadable file with one that opens, and the copy must not be touched by
  // it.
  ASSERT_TRUE(SaveAll(store, layout, passwords));
  ChannelStore reopened;
  EXPECT_TRUE(OpenChannelsFile(reopened, layout, passwords).read);
  EXPECT_EQ(test::ReadFileBytes(BadCopy()), unreadable[1]);
}

TEST_F(OpenSaveTest, AChannelsFileThatCannotBeCopiedIsMovedAside) {
  // A folder in the file's place cannot be copied as a file.
  test::WriteFileBytes(ChannelsFile() / "inside", "kept");
  const ChannelsFileOpening opening = Open();
  EXPECT_FALSE(opening.read);
  EXPECT_EQ(opening.keptCopy, BadCopy());
  EXPECT_EQ(test::ReadFileBytes(BadCopy() / "inside"), "kept");
  // The save can succeed because the folder was moved away and its name is free again.
  EXPECT_TRUE(SaveAll(store, layout, passwords));
}

TEST_F(OpenSaveTest, TheFailureMessageNamesThePath) {
  ChannelsFileOpening opening;
  // keptCopy stays empty, so the message ends after the path and says nothing of a copy.
  opening.path = "/data/TWChannels.opml";
  EXPECT_EQ(OpenFailureMessage(opening), u"Failed to open Channels file '/data/TWChannels.opml'.");
}

TEST_F(OpenSaveTest, SaveAllWritesTheItemStateOfChangedChannelsOnly) {
  Channel& changed = AddChannelWithFeed(1);
  Channel& unchanged = AddChannelWithFeed(2);
  Channel& withoutFeed = AddChannelWithFeed(3);
  fs::remove(FeedFile(3));
  for (Channel* channel : {&changed, &unchanged, &withoutFeed}) channel->MarkAllItems(true);
  unchanged.itemsChanged = false;
  ASSERT_TRUE(changed.itemsChanged && withoutFeed.itemsChanged);

  ASSERT_TRUE(SaveAll(store, layout, passwords));
  EXPECT_NE(test::ReadFileBytes(FeedFile(1)).find("tw_wasRead=\"yes\""), std::string::npos);
  EXPECT_EQ(test::ReadFileBytes(FeedFile(2)), kFeed);
  EXPECT_FALSE(fs::exists(FeedFile(3)));
  EXPECT_TRUE(fs::exists(ChannelsFile()));
  // Written once is enough; the one that could not be written is tried again next time.
  EXPECT_FALSE(changed.itemsChanged);
  EXPECT_TRUE(withoutFeed.itemsChanged);
}

// The gate stands for a refresh that holds a channel's files: its stored feed is left to the
// next save, the others are written as usual, and so is the channels file.
TEST_F(OpenSaveTest, SaveAllLeavesAStoredFeedTheGateHoldsBackForTheNextSave) {
  Channel& held = AddChannelWithFeed(1);
  Channel& free = AddChannelWithFeed(2);
  for (Channel* channel : {&held, &free}) channel->MarkAllItems(true);
  std::vector<std::int32_t> asked;
  const StoredFeedGate gate = [&asked](std::int32_t id,
                                       const std::function<bool()>& write) -> std::optional<bool> {
    asked.push_back(id);
    if (id == 1) return std::nullopt;
    return write();
  };

  ASSERT_TRUE(SaveAll(store, layout, passwords, gate));
  EXPECT_EQ(asked, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(test::ReadFileBytes(FeedFile(1)), kFeed);
  EXPECT_NE(test::ReadFileBytes(FeedFile(2)).find("tw_wasRead=\"yes\""), std::string::npos);
  EXPECT_TRUE(held.itemsChanged);
  EXPECT_FALSE(free.itemsChanged);
  EXPECT_TRUE(fs::exists(ChannelsFile()));

  ASSERT_TRUE(SaveAll(store, layout, passwords));
  EXPECT_NE(test::ReadFileBytes(FeedFile(1)).find("tw_wasRead=\"yes\""), std::string::npos);
  EXPECT_FALSE(held.itemsChanged);
}

// The reader writes stored feeds away from the store: it takes copies of the item state of the
// changed channels, each of whose stored feed it could hold, and the flags of those it took go
// down. A mark made after the copy sets the flag again, and the copy writes as the channel would.
TEST_F(OpenSaveTest, ChangedItemStateIsTakenAsCopiesOfTheChannelsItCanHold) {
  Channel& held = AddChannelWithFeed(1);
  Channel& taken = AddChannelWithFeed(2);
  Channel& unchanged = AddChannelWithFeed(3);
  held.MarkAllItems(true);
  taken.MarkAllItems(true);
  unchanged.itemsChanged = false;
  std::vector<std::int32_t> asked;

  std::vector<ItemStateCopy> copies =
      TakeChangedItemState(store, layout, [&asked](std::int32_t id) {
        asked.push_back(id);
        return id != 1;
      });
  EXPECT_EQ(asked, (std::vector<std::int32_t>{1, 2}));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].channelId, 2);
  EXPECT_EQ(copies[0].storedFeed, FeedFile(2));
  EXPECT_TRUE(held.itemsChanged);
  EXPECT_FALSE(taken.itemsChanged);

  taken.Items().at(0)->read = false;
  ASSERT_TRUE(WriteItemState(*copies[0].channel, copies[0].storedFeed));
  Channel reread;
  ASSERT_TRUE(ReadStoredFeed(reread, FeedFile(2)));
  EXPECT_EQ(reread.CountReadItems(), 2);
  EXPECT_EQ(test::ReadFileBytes(FeedFile(1)), kFeed);
}

// The channels file holds the user's subscriptions and sealed passwords; the stored feeds are
// what any server gives anyone, and keep whatever the user chose for them.
TEST_F(OpenSaveTest, OnlyTheUserMayReadTheChannelsFileEvenOneMadeReadableBefore) {
  // The items are marked read so that SaveAll really rewrites the stored feed; otherwise its
  // permissions would survive without proving anything.
  Channel& channel = AddChannelWithFeed(1);
  channel.MarkAllItems(true);
  fs::permissions(FeedFile(1), fs::perms(0664));

  ASSERT_TRUE(SaveAll(store, layout, passwords));
  EXPECT_EQ(fs::status(ChannelsFile()).permissions(), fs::perms(0600));
  // The second save meets a file that others may read and must narrow it again, not take over the
  // mode it finds.
  fs::permissions(ChannelsFile(), fs::perms(0644));
  ASSERT_TRUE(SaveAll(store, layout, passwords));
  EXPECT_EQ(fs::status(ChannelsFile()).permissions(), fs::perms(0600));
  EXPECT_EQ(fs::status(FeedFile(1)).permissions(), fs::perms(0664));
}

TEST_F(OpenSaveTest, CloseSavesAndEmptiesTheStore) {
  fs::create_directories(DataFolder());
  fs::copy_file(test::DataFile("opml/upper_case_names.opml"), ChannelsFile());
  ASSERT_TRUE(Open().read);
  store.categories[0]->ChannelAt(0)->password = u"hunter2";
  const std::string before = test::DumpStore(store);

  EXPECT_TRUE(Close(store, layout, passwords));
  EXPECT_TRUE(store.categories.empty());
  EXPECT_EQ(test::ReadFileBytes(ChannelsFile()).find("hunter2"), std::string::npos);

  ChannelStore reopened;
  ASSERT_TRUE(OpenChannelsFile(reopened, layout, passwords).read);
  EXPECT_EQ(test::DumpStore(reopened), before);
}

}  // namespace
}  // namespace tw
