// Mark All of a channel whose items are not in memory: the marks change in its stored feed and its
// counts follow; a stored feed that is missing, no feed, or cannot be written leaves both alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "ReadMarks.h"
#include "ScopedWriteFault.h"
#include "StoredFeed.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class ReadMarksTest : public testing::Test {
protected:
  ReadMarksTest() {
    channel.ID = 4;
    channel.SetItemCount(9);
    channel.SetNewItemCount(5);
  }

  // The read flag of each item as the file gives it.
  std::string FlagsInFile() const {
    Channel read;
    if (!ReadStoredFeed(read, storedFeed)) return "(unreadable)";
    std::string flags;
    for (const auto& item : read.Items()) flags += item->read ? 'y' : 'n';
    return flags;
  }

  test::TempDir dir;
  fs::path storedFeed = dir / "Channel4.xml";
  Channel channel;
};

TEST_F(ReadMarksTest, EveryItemOfTheStoredFeedIsMarkedAndTheCountsFollowTheFile) {
  struct Case {
    const char* fixture;  // under tests/data
    std::string unread;
    std::string read;
  };
  const Case cases[] = {
      {"net/stored_two_items_first_read.xml", "nn", "yy"},
      // Items are told apart by more than their links, so each one is marked.
      {"store/items_without_or_sharing_a_link.xml", "nnn", "yyy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    fs::copy_file(test::DataFile(c.fixture), storedFeed, fs::copy_options::overwrite_existing);
    const auto items = static_cast<std::int32_t>(c.read.size());

    ASSERT_TRUE(MarkStoredFeed(channel, storedFeed, false));
    EXPECT_EQ(FlagsInFile(), c.unread);
    EXPECT_EQ(channel.ItemCount(), items);
    EXPECT_EQ(channel.NewItemCount(), items);

    ASSERT_TRUE(MarkStoredFeed(channel, storedFeed, true));
    EXPECT_EQ(FlagsInFile(), c.read);
    EXPECT_EQ(channel.NewItemCount(), 0);
    EXPECT_TRUE(channel.Items().empty());
    EXPECT_FALSE(channel.itemsChanged);
  }
}

TEST_F(ReadMarksTest, AStoredFeedThatCannotBeMarkedLeavesTheChannelAndTheFileAsTheyWere) {
  struct Case {
    const char* name;
    // Under tests/data; none for a missing file.
    std::optional<std::string> fixture;
    bool diskFull;
  };
  const Case cases[] = {
      {"missing", std::nullopt, false},
      {"not a feed", "feeds/html_root.xml", false},
      {"full disk", "net/stored_two_items_first_read.xml", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(storedFeed);
    if (c.fixture) fs::copy_file(test::DataFile(*c.fixture), storedFeed);
    const std::string before = c.fixture ? test::ReadFileBytes(storedFeed) : "";
    {
      std::optional<test::ScopedWriteFault> full;
      if (c.diskFull) full.emplace(dir.Path(), 0);
      EXPECT_FALSE(MarkStoredFeed(channel, storedFeed, true));
    }
    EXPECT_EQ(channel.ItemCount(), 9);
    EXPECT_EQ(channel.NewItemCount(), 5);
    EXPECT_EQ(fs::exists(storedFeed), c.fixture.has_value());
    EXPECT_EQ(c.fixture ? test::ReadFileBytes(storedFeed) : "", before);
  }
}

}  // namespace
}  // namespace tw
