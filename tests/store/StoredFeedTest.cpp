/*
 * Tests how a channel's stored feed is read from disk and how the items' read flags and image
 * lists are written back into it. Each test puts a fixture at one path in a temporary folder, and
 * most read it into a Channel with ReadStoredFeed and compare the items, counts and flags. The
 * tests that write state successfully then load the same file into a second, empty Channel, so
 * that only what reached the disk can pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Channel.h"
#include "StoredFeed.h"
#include "TempDir.h"
#include "XmlDocument.h"

namespace tw {
namespace {

// Expected names such as Image12.gif and Channel12.xml spell this number out, so they have to
// change with it.
constexpr int kChannelId = 12;

class StoredFeedTest : public testing::Test {
protected:
  // Tests that build their own Channel set the same ID themselves, because this covers only the
  // shared one.
  StoredFeedTest() { channel.ID = kChannelId; }

  // The fixture becomes the channel's stored feed.
  void Store(const std::string& fixture) {
    // Several tests store a second fixture at the same path. Without the overwrite option
    // copy_file would throw there, since the file already exists.
    std::filesystem::copy_file(test::DataFile("feeds/" + fixture), path,
                               std::filesystem::copy_options::overwrite_existing);
  }

  // A channel as it would be after a restart: nothing but its ID and what its file says.
  std::unique_ptr<Channel> Reread() {
    auto fresh = std::make_unique<Channel>();
    fresh->ID = kChannelId;
    // An ASSERT cannot be used here: it returns without a value, and this function has one to
    // return.
    EXPECT_TRUE(ReadStoredFeed(*fresh, path));
    return fresh;
  }

  // The reference is good only while the channel keeps that item. An index out of range throws
  // instead of reading past the end.
  const FeedItem& ItemAt(std::size_t index) const { return *channel.Items().at(index); }

  test::TempDir folder;
  // Built from folder, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::filesystem::path path = folder / "Channel12.xml";
  Channel channel;
};

std::vector<std::u16string> Titles(const Channel& channel) {
  std::vector<std::u16string> titles;
  // An item without a title shows up as "-", which keeps it apart from one whose title is empty.
  for (const auto& item : channel.Items()) titles.push_back(item->title.value_or(u"-"));
  return titles;
}

// The flags come in the channel's item order, so one comparison checks both which items are read
// and where they stand.
std::vector<bool> Flags(const Channel& channel) {
  std::vector<bool> flags;
  for (const auto& item : channel.Items()) flags.push_back(item->read);
  return flags;
}

TEST_F(StoredFeedTest, ReadsItemsCountsAndWhatTheFeedSaysOfTheChannel) {
  struct Case {
    const char* fixture;
    FeedKind kind;
    std::int32_t itemCount;
    std::int32_t newItemCount;
    OptionalText encoding;
    OptionalText imageName;
  };
  // New items are the unread ones: rss2/main_paths.xml has three items, one of them stored as
  // read, which leaves 2. The last row shows that a feed of a known kind without items still
  // counts as read successfully.
  const Case cases[] = {
      {"rss2/main_paths.xml", FeedKind::Rss2, 3, 2, u"utf-8", u"Image12.gif"},
      {"rss2/language_ru_overrides_declaration.xml", FeedKind::Rss2, 1, 1, u"windows-1251",
       std::nullopt},
      {"windows1251.xml", FeedKind::Rss2, 1, 1, u"windows-1251", std::nullopt},
      {"rss1/channel_image_three_items.xml", FeedKind::Rss1, 3, 2, u"utf-8", u"Image12.png"},
      {"atom/main_paths.xml", FeedKind::Atom, 2, 1, u"utf-8", u"Image12.ico"},
      {"rss2/element_before_channel.xml", FeedKind::Rss2, 0, 0, u"utf-8", std::nullopt},
  };
  for (const Case& c : cases) {
    // A new channel for each row, so that no item or read flag of the previous fixture can be
    // carried into the next.
    Channel target;
    target.ID = kChannelId;
    // No row expects 5 items or 3 new ones, so a count that the read fails to set shows up as a
    // mismatch.
    target.SetItemCount(5);
    target.SetNewItemCount(3);
    Store(c.fixture);
    EXPECT_TRUE(ReadStoredFeed(target, path)) << c.fixture;
    EXPECT_EQ(target.feedKind, c.kind) << c.fixture;
    EXPECT_EQ(target.Items().size(), static_cast<std::size_t>(c.itemCount)) << c.fixture;
    EXPECT_EQ(target.ItemCount(), c.itemCount) << c.fixture;
    EXPECT_EQ(target.NewItemCount(), c.newItemCount) << c.fixture;
    EXPECT_EQ(target.encoding, c.encoding) << c.fixture;
    EXPECT_EQ(target.image.localName, c.imageName) << c.fixture;
    // All state has just come from the file, so there is nothing to write back.
    EXPECT_FALSE(target.itemsChanged) << c.fixture;
  }
}

TEST_F(StoredFeedTest, AFileThatDoesNotLoadLeavesTheChannelAsItWas) {
  Store("rss2/main_paths.xml");
  ASSERT_TRUE(ReadStoredFeed(channel, path));
  // The fixture itself gives utf-8. A value set by hand shows whether a failed read touches the
  // field.
  channel.encoding = u"koi8-r";
  // Comparing the address later proves that the items were kept, not rebuilt with equal contents.
  // It is never dereferenced.
  const FeedItem* first = channel.Items().front().get();
  struct Case {
    const char* what;
    std::string bytes;  // none: no file at all
  };
  const Case cases[] = {
      {"missing", ""},
      {"not XML", "<<< not a feed"},
      {"cut short", "<?xml version=\"1.0\"?><rss><channel><item><title>A"},
  };
  for (const Case& c : cases) {
    // Takes away the file of the previous case, or the stored fixture on the first pass, so that
    // each case starts without one.
    std::filesystem::remove(path);
    if (!c.bytes.empty()) test::WriteFileBytes(path, c.bytes);
    EXPECT_FALSE(ReadStoredFeed(channel, path)) << c.what;
    EXPECT_EQ(channel.Items().size(), 3u) << c.what;
    EXPECT_EQ(channel.Items().front().get(), first) << c.what;
    EXPECT_EQ(channel.ItemCount(), 3) << c.what;
    EXPECT_EQ(channel.NewItemCount(), 2) << c.what;
    EXPECT_EQ(channel.encoding, u"koi8-r") << c.what;
    EXPECT_EQ(channel.feedKind, FeedKind::Rss2) << c.what;
  }
}

// The result is false as for a file that does not load, but here the three earlier items are
// dropped and the kind goes back to Unknown.
TEST_F(StoredFeedTest, ADocumentOfNoKnownKindLeavesNoItems) {
  Store("rss2/main_paths.xml");
  ASSERT_TRUE(ReadStoredFeed(channel, path));
  Store("html_root.xml");
  EXPECT_FALSE(ReadStoredFeed(channel, path));
  EXPECT_TRUE(channel.Items().empty());
  EXPECT_EQ(channel.ItemCount(), 0);
  EXPECT_EQ(channel.NewItemCount(), 0);
  EXPECT_EQ(channel.feedKind, FeedKind::Unknown);
}

TEST_F(StoredFeedTest, AFreshCopyKeepsTheReadStateOfItemsWithTheSameLinkAndMinute) {
  Store("refresh/before.xml");
  ASSERT_TRUE(ReadStoredFeed(channel, path));
  // Set in memory only and never written to the file, so flags found after the second read can
  // only have come from the channel's old items.
  for (const auto& item : channel.Items()) item->read = true;

  Store("refresh/after_one_date_moved.xml");
  ASSERT_TRUE(ReadStoredFeed(channel, path));
  EXPECT_EQ(Titles(channel), (std::vector<std::u16string>{u"D", u"C", u"B", u"A"}));
  // D is new, B moved by a minute; C's link changed only in case and its date only in seconds.
  EXPECT_EQ(Flags(channel), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(channel.ItemCount(), 4);
  // Four items less the two whose flags were carried over, C and A.
  EXPECT_EQ(channel.NewItemCount(), 2);
  EXPECT_TRUE(channel.itemsChanged) << "the file does not hold the flags that were carried over";
}

TEST_F(StoredFeedTest, ItemStateSurvivesARestart) {
  Store("rss2/main_paths.xml");
  ASSERT_TRUE(ReadStoredFeed(channel, path));
  ASSERT_EQ(Flags(channel), (std::vector<bool>{true, false, false})) << "'YES' is read, '1' is not";
  std::u16string longList;
  // Each entry takes 23 characters, so twenty make 460, or 459 without the last semicolon. That
  // lies between the two bounds asserted below.
  for (int i = 10; i < 30; ++i) longList += u"Channel12/Image_" + IntToText(i) + u".jpg;";
  longList.pop_back();
  ASSERT_GT(longList.size(), 255u);
  ASSERT_LT(longList.size(), 520u);
  channel.Items()[1]->read = true;
  channel.Items()[1]->embeddedImages.clear();
  channel.Items()[1]->SetEmbeddedImagesFromText(longList);

  ASSERT_TRUE(WriteItemState(channel, path));
  // The raw bytes are searched, because reading the feed back would hide that the list is cut on
  // reading and not on writing.
  const std::string saved = test::ReadFileBytes(path);
  EXPECT_NE(saved.find("tw_wasRead=\"yes\" tw_embedImages=\"a.jpg;b.jpg\""), std::string::npos);
  EXPECT_NE(saved.find("tw_embedImages=\"" + ToNarrow(longList) + "\""), std::string::npos)
      << "written whole";
  EXPECT_NE(saved.find("<item tw_embedImages=\"\" tw_wasRead=\"no\">"), std::string::npos)
      << "an element without a link has its item's state written too";
  // Elements that have nothing to do with the item state must come through the rewrite unchanged.
  EXPECT_NE(saved.find("<guid>urn:example:tides</guid>"), std::string::npos);

  const std::unique_ptr<Channel> restarted = Reread();
  EXPECT_EQ(Flags(*restarted), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(restarted->NewItemCount(), 1);
  EXPECT_EQ(restarted->Items()[0]->embeddedImages,
            (std::vector<std::u16string>{u"a.jpg", u"b.jpg"}));
  // The first 255 characters hold eleven whole entries (253 characters) and the "Ch" of the
  // twelfth. Passing the cut text through the same parser gives the expected list, whatever it
  // makes of that remainder.
  FeedItem cut;
  cut.SetEmbeddedImagesFromText(longList.substr(0, 255));
  EXPECT_EQ(restarted->Items()[1]->embeddedImages, cut.embeddedImages) << "read back cut to 255";
}

// Items whatever gives them their link, or nothing does: each element gets its own item's state.
TEST_F(StoredFeedTest, EveryItemIsAnnotated) {
  for (const char* fixture :
       {"atom/link_without_type.xml", "atom/first_page_link_wins.xml",
        "rss2/two_links_keeps_second.xml", "rss1/channel_image_three_items.xml",
        "atom/signed_link_href.xml", "rss2/full_text_article.xml", "rss2/permalink_guid.xml",
        "rss2/main_paths.xml", "atom/summary_without_content.xml"}) {
    Channel target;
    target.ID = kChannelId;
    Store(fixture);
    ASSERT_TRUE(ReadStoredFeed(target, path)) << fixture;
    // With every item marked, the count after the restart matches the number of items only if no
    // element was passed over.
    for (const auto& item : target.Items()) item->read = true;
    target.Items().front()->embeddedImages = {u""};
    ASSERT_TRUE(WriteItemState(target, path)) << fixture;

    const std::unique_ptr<Channel> restarted = Reread();
    EXPECT_EQ(restarted->CountReadItems(), static_cast<std::int32_t>(target.Items().size()))
        << fixture;
    EXPECT_EQ(restarted->Items().front()->embeddedImages, std::vector<std::u16string>{u""})
        << fixture;
  }
}

// The write-back rewrites the whole file; a whole article must come out of it whole.
TEST_F(StoredFeedTest, ALongArticleStaysWholeThroughTheWriteBack) {
  Store("rss2/full_text_article.xml");
  ASSERT_TRUE(ReadStoredFeed(channel, path));
  // A copy, not a reference, so the comparison at the end does not depend on what happens to the
  // channel's item.
  const OptionalText article = ItemAt(0).description;
  // The test means something only while the fixture's article is longer than this limit.
  ASSERT_TRUE(article && article->size() > XmlDocument::kTextLimit);
  channel.Items()[0]->read = true;
  ASSERT_TRUE(WriteItemState(channel, path));
  const std::unique_ptr<Channel> restarted = Reread();
  EXPECT_TRUE(restarted->Items().at(0)->read);
  EXPECT_EQ(restarted->Items().at(0)->description, article);
}

TEST_F(StoredFeedTest, WriteItemStateFailsWithoutAKindOrAFile) {
  Store("rss2/main_paths.xml");
  const std::string before = test::ReadFileBytes(path);
  // The channel has not read the file, so its kind was never set, although the file itself is a
  // good feed.
  EXPECT_FALSE(WriteItemState(channel, path)) << "the channel's kind is unknown";
  EXPECT_EQ(test::ReadFileBytes(path), before);

  // With a kind given by hand, the absent file is the only reason left to fail. The write must not
  // create it either.
  channel.feedKind = FeedKind::Rss2;
  EXPECT_FALSE(WriteItemState(channel, folder / "Channel99.xml"));
  EXPECT_FALSE(std::filesystem::exists(folder / "Channel99.xml"));
}

TEST_F(StoredFeedTest, ReadFeedDocumentReplacesTheItems) {
  Store("rss1/channel_image_three_items.xml");
  ASSERT_TRUE(ReadStoredFeed(channel, path));
  // Set by hand, so that the reset to 0 can be seen below.
  channel.matchCount = 4;

  XmlDocument document;
  ASSERT_TRUE(document.LoadText(u"<rss><channel><item><title>Only</title></item></channel></rss>"));
  EXPECT_TRUE(ReadFeedDocument(document, channel));
  EXPECT_EQ(Titles(channel), std::vector<std::u16string>{u"Only"});
  EXPECT_EQ(channel.ItemCount(), 1);
  EXPECT_EQ(channel.NewItemCount(), 1);
  EXPECT_EQ(channel.feedKind, FeedKind::Rss2);
  EXPECT_EQ(channel.matchCount, 0) << "as when the items are cleared";
  EXPECT_EQ(channel.image.localName, u"Image12.png") << "the feed named no picture";

  // This is well-formed XML, so loading succeeds. It is ReadFeedDocument that turns the root down,
  // and it empties the items as it does so.
  ASSERT_TRUE(document.LoadText(u"<opml><body/></opml>"));
  EXPECT_FALSE(ReadFeedDocument(document, channel));
  EXPECT_TRUE(channel.Items().empty());
  EXPECT_EQ(channel.ItemCount(), 0);
}

}  // namespace
}  // namespace tw
