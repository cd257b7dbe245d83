// Input from anyone, in the size and shape that a hostile server or a broken file would choose.
// Every case ends in a clear result: nothing the user had is lost, nothing is read from or written
// to a place outside the data folder, and nothing named by a feed is fetched unless it is a web
// address. Large inputs are made here, not kept as files.
//
// Links that a page holds are refused by the reader unless they are http, https or mailto
// addresses, and handed over without a shell: see onlyWebAndMailLinksLeaveTheProgram in
// tests/ui/ShellServicesTest.cpp.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "ChannelFiles.h"
#include "ChannelsFile.h"
#include "ChannelStore.h"
#include "FakeDataConnection.h"
#include "FakeVolumes.h"
#include "ItemPageBuilder.h"
#include "OfflineContent.h"
#include "PasswordProtector.h"
#include "StorageLayout.h"
#include "StoreDump.h"
#include "StorePersistence.h"
#include "StoredFeed.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The tests spell this number out in file and folder names such as Channel7.xml and
// Channel7/EmbedImage1_1.jpg, so changing it here means changing those too.
constexpr int kChannelId = 7;
// The length to which a stored feed's title is cut, in UTF-16 units. The case with a title of a
// megabyte expects exactly this many characters to remain.
constexpr std::size_t kTextLimit = 10239;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// `before` lands between the XML declaration and the root element, the one place where a DOCTYPE
// may stand. Replacing `declaration` lets a case claim an encoding that its bytes do not have.
std::string Rss(const std::string& items, const std::string& before = "",
                const std::string& declaration = R"(<?xml version="1.0" encoding="utf-8"?>)") {
  return declaration + before + R"(<rss version="2.0"><channel><title>Harbour Gazette</title>)" +
         items + "</channel></rss>";
}

std::string Item(int number, const std::string& inner = "") {
  const std::string n = std::to_string(number);
  return "<item><title>Item " + n + "</title><link>http://example.com/" + n + "</link>" + inner +
         "</item>";
}

// What a reader of the channel sees of its items, read state included.
std::string ItemsShown(const Channel& channel) {
  // Both counts are part of the text, so comparing two of these strings also catches a new-item
  // count that no longer fits the items.
  std::ostringstream out;
  out << channel.ItemCount() << " items, " << channel.NewItemCount() << " new\n";
  for (const auto& item : channel.Items()) {
    out << test::Shown(item->title) << " " << test::Shown(item->link)
        << (item->read ? " read" : " new") << "\n";
  }
  return out.str();
}

// The peak resident size of this process from the moment of the reset.
class PeakMemory {
public:
  // On Linux, writing 5 to clear_refs sets the peak back to the current resident size. The
  // temporary stream is closed at the end of the statement, so the reset has happened before the
  // constructor returns.
  PeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

  // Gives the peak since the last PeakMemory was constructed, or since the process started if
  // there was none. Without a VmHWM line the result is 0, which means that there is no figure.
  static std::size_t PeakBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      // Six characters is the length of "VmHWM:". stoull skips the blanks that follow and stops at
      // the unit, and the kernel gives the figure in kB, hence the factor of 1024.
      if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
  }
};

// Each test gets a fresh temporary root and one channel that has an ID and a feed address but no
// items. Members are initialised in the order they are declared: layout takes volumes and options,
// and data asks volumes for its path, so those two must stay above them.
class HostileInputTest : public testing::Test {
protected:
  HostileInputTest() {
    channel.ID = kChannelId;
    channel.xmlUrl = u"http://example.com/feed.xml";
  }

  fs::path Data(const std::string& name) const { return data / name; }
  fs::path StoredFeed() const { return Data("Channel7.xml"); }

  // The channel as the user left it: three items from its stored feed, the second one read.
  void ReadGoodFeed() {
    // An ASSERT in a helper ends the helper and not the test that called it, so a failure here is
    // recorded while the calling test goes on.
    test::WriteFileBytes(StoredFeed(), Rss(Item(1) + Item(2) + Item(3)));
    ASSERT_TRUE(ReadStoredFeed(channel, StoredFeed()));
    // The flag is set directly on the item, so the channel's count has to be set by hand to match:
    // three items with one read leaves two new.
    channel.Items().at(1)->read = true;
    channel.SetNewItemCount(2);
  }

  OfflineContext Context() {
    return OfflineContext{layout, connection, {}, stop, {}};
  }

  // Every file in the data folder, by its name relative to it.
  std::vector<std::string> DataFiles() const {
    // A data folder that was not created gives the same empty list as one without files, so a test
    // can compare with an empty vector either way. Folders themselves are not listed.
    std::vector<std::string> names;
    if (!fs::exists(data)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
      if (entry.is_regular_file()) names.push_back(entry.path().lexically_relative(data));
    }
    return names;
  }

  test::FakeVolumes volumes;
  AppOptions options;
  StorageLayout layout{volumes, options};
  const fs::path data = volumes.MainDocuments() / "TWChannelsData";
  // Never connected: any transfer that starts asks it to connect first, and is counted.
  test::FakeDataConnection connection{false};
  std::atomic<bool> stop{false};
  Channel channel;
};

// ---- Stored feeds ----

enum class Outcome {
  // The read fails and the channel keeps its items and their read state.
  Refused,
  // The file reads as a feed; the case's check says what came of it.
  Read,
};

// One stored feed and what reading it must lead to. `check` is called for Read cases alone, so
// Refused cases may leave it empty; a Read case must supply one, because calling an empty
// std::function throws.
struct FeedCase {
  const char* name;
  // Makes the file's bytes when the case runs. `folder` lies outside the data folder, for a case
  // that needs a real file there to point at.
  std::function<std::string(const fs::path& folder)> bytes;
  Outcome outcome;
  std::function<void(const Channel&)> check;
};

// The full size is reserved first, so large texts are built without repeated copying: 100,000
// times "<div>" is 500,000 bytes.
std::string Repeated(const std::string& part, std::size_t count) {
  std::string text;
  text.reserve(part.size() * count);
  for (std::size_t n = 0; n < count; ++n) text += part;
  return text;
}

// Each level names the one below it ten times. &lol9; therefore stands for 10^9 copies of "lol",
// about 3 GB of text from a file of about a kilobyte, so the reader has to give up before it has
// expanded them all.
std::string BillionLaughs() {
  std::string entities = R"(<!DOCTYPE rss [<!ENTITY lol "lol">)";
  for (int level = 1; level <= 9; ++level) {
    // The innermost entity has no number: level 1 repeats &lol;, level 2 repeats &lol1;, and so on
    // up to level 9.
    const std::string previous = level == 1 ? "lol" : "lol" + std::to_string(level - 1);
    entities += "<!ENTITY lol" + std::to_string(level) + " \"" + Repeated("&" + previous + ";", 10) +
                "\">";
  }
  return Rss(Item(1, "<description>&lol9;</description>"), entities + "]>");
}

// The file is really written, so the entity points at something readable. If it were missing, a
// reader that follows external entities would find nothing and the check would pass without
// proving anything.
std::string ExternalEntity(const fs::path& folder) {
  const fs::path secret = folder / "secret.txt";
  test::WriteFileBytes(secret, "the secret");
  return Rss(Item(1, "<description>before &leak; after</description>"),
             R"(<!DOCTYPE rss [<!ENTITY leak SYSTEM "file://)" + secret.string() + R"(">]>)");
}

// The item itself must survive. Its description may be absent or may hold the text around the
// reference, and value_or covers both; the content of the file is what must not appear.
void CheckNoSecret(const Channel& channel) {
  ASSERT_EQ(channel.Items().size(), 1u);
  const OptionalText& description = channel.Items().front()->description;
  EXPECT_EQ(description.value_or(u"").find(u"secret"), std::u16string::npos);
}

void CheckOneItemTitled(const Channel& channel, const std::u16string& title) {
  ASSERT_EQ(channel.Items().size(), 1u);
  EXPECT_EQ(channel.Items().front()->title, title);
}

// The hostile bytes replace the good feed at the same path, and the same channel reads them. That
// is the situation in which items and read state could be lost.
TEST_F(HostileInputTest, StoredFeedsEndInAClearResultAndLoseNothing) {
  const test::TempDir elsewhere;
  // Most of these cases change one thing in an otherwise ordinary feed, so the outcome can be put
  // down to that one thing. The NUL case passes its length, 8 + 3 + 9 = 20, because a string made
  // from the bare literal would end at the NUL and the byte would not reach the file.
  const std::vector<FeedCase> cases = {
      {"billion laughs", [](const fs::path&) { return BillionLaughs(); }, Outcome::Refused, {}},
      {"external entity naming a local file", ExternalEntity, Outcome::Read, CheckNoSecret},
      {"attribute value of 50 MB",
       [](const fs::path&) {
         // The document is well formed, so it is the size of the attribute value that gets it
         // refused.
         return Rss(R"(<item tw_embedImages=")" + std::string(50'000'000, 'a') + R"("/>)");
       },
       Outcome::Refused,
       {}},
      {"100,000 nested elements",
       [](const fs::path&) {
         // Opening and closing tags match in number, which leaves the depth as the reason for the
         // refusal.
         return Rss(Item(1, "<description>" + Repeated("<div>", 100'000) +
                                Repeated("</div>", 100'000) + "</description>"));
       },
       Outcome::Refused,
       {}},
      {"invalid UTF-8",
       [](const fs::path&) { return Rss(Item(1, "<description>bad \xff\xfe \xc3( here</description>")); },
       Outcome::Refused,
       {}},
      {"UTF-8 declared as ISO-8859-1",
       [](const fs::path&) {
         // The bytes C3 A9 are one letter in UTF-8 but two characters in ISO-8859-1. The expected
         // title has both, U+00C3 and U+00A9, which shows that the declared encoding is followed
         // and not guessed from the bytes.
         return Rss("<item><title>Caf\xc3\xa9</title></item>", "",
                    R"(<?xml version="1.0" encoding="ISO-8859-1"?>)");
       },
       Outcome::Read,
       [](const Channel& channel) { CheckOneItemTitled(channel, u"Caf\u00c3\u00a9"); }},
      {"encoding that does not exist",
       [](const fs::path&) {
         // The body is plain ASCII and would read under nearly any encoding; the unknown name in
         // the declaration is enough for a refusal.
         return Rss(Item(1), "", R"(<?xml version="1.0" encoding="x-no-such-charset"?>)");
       },
       Outcome::Refused,
       {}},
      {"NUL bytes", [](const fs::path&) { return Rss(Item(1, std::string("<author>a\0b</author>", 20))); },
       Outcome::Refused,
       {}},
      {"HTML error page",
       [](const fs::path&) {
         // The <hr> is not closed, so this is not well-formed XML, and the channel keeps its
         // items. The words "rss feed" in the trailing comment must not make it pass for a feed.
         return "<html>\r\n<head><title>502 Bad Gateway</title></head>\r\n<body>\r\n<center>"
                "<h1>502 Bad Gateway</h1></center>\r\n<hr><center>nginx</center>\r\n</body>\r\n"
                "</html>\r\n<!-- rss feed unavailable -->\r\n";
       },
       Outcome::Refused,
       {}},
      {"title of a megabyte",
       [](const fs::path&) {
         return Rss("<item><title>" + std::string(1'000'000, 't') + "</title></item>");
       },
       Outcome::Read,
       [](const Channel& channel) {
         // An overlong title is cut and the item kept: 1,000,000 characters come back as 10,239.
         CheckOneItemTitled(channel, std::u16string(kTextLimit, u't'));
       }},
  };
  for (const FeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Items and read state left by the case before must not mix with the good feed that is read
    // next.
    channel.ClearItems();
    ReadGoodFeed();
    // Taken before the hostile file is read, as that read works on the channel itself.
    const std::string before = ItemsShown(channel);
    test::WriteFileBytes(StoredFeed(), c.bytes(elsewhere.Path()));
    const bool read = ReadStoredFeed(channel, StoredFeed());
    if (c.outcome == Outcome::Refused) {
      EXPECT_FALSE(read);
      // A false result is not enough: a read that emptied the channel first and then failed would
      // return false as well.
      EXPECT_EQ(ItemsShown(channel), before);
    } else {
      EXPECT_TRUE(read);
      c.check(channel);
    }
  }
}

// A well-formed page that is no feed is a stored feed without items: the channel shows what the
// file holds. The refresh installs only downloads that read as feeds, so no such file replaces a
// stored feed of the program's own.
TEST_F(HostileInputTest, AWellFormedPageThatIsNoFeedReadsAsNoItems) {
  ReadGoodFeed();
  test::WriteFileBytes(StoredFeed(),
                       "<?xml version=\"1.0\"?><html><body><p>Service unavailable</p></body></html>");
  // False has two meanings for the channel. A file that is not well formed leaves the items alone,
  // as the cases above show, while a well-formed page of another kind empties them. A caller
  // cannot tell from the result whether the items are still there.
  EXPECT_FALSE(ReadStoredFeed(channel, StoredFeed()));
  EXPECT_EQ(channel.Items().size(), 0u);
  EXPECT_EQ(channel.feedKind, FeedKind::Unknown);
  // Nothing of the channel's own is written into such a file.
  EXPECT_FALSE(WriteItemState(channel, StoredFeed()));
}

// The good feed is read first, so the channel already holds items 1 to 3, with item 2 read. The
// large feed repeats those three and adds the rest, which tests the carrying over of read state at
// this size too.
TEST_F(HostileInputTest, AFeedOf200000ItemsReadsWithinBoundedMemoryAndKeepsReadState) {
  constexpr int kItems = 200'000;
  ReadGoodFeed();
  std::string items;
  items.reserve(kItems * 96);
  for (int n = 1; n <= kItems; ++n) items += Item(n, "<description>text</description>");
  test::WriteFileBytes(StoredFeed(), Rss(items));
  items = std::string();

  // The reset comes after the input has been built and written, so the making of the test data
  // does not count as a peak. The figure is taken straight after the read, before the checks can
  // add to it.
  const PeakMemory memory;
  ASSERT_TRUE(ReadStoredFeed(channel, StoredFeed()));
  const std::size_t peak = PeakMemory::PeakBytes();

  EXPECT_EQ(channel.ItemCount(), kItems);
  // Item 2 was read before and is found again in the new file; the other 199,999 count as new.
  EXPECT_EQ(channel.NewItemCount(), kItems - 1);
  EXPECT_TRUE(channel.Items().at(1)->read);
  EXPECT_EQ(channel.Items().back()->link, u"http://example.com/200000");
  // AddressSanitizer keeps freed memory aside and pads every block, so its figure says nothing of
  // the program's own.
  if (!kAddressSanitizer) {
    // The bound is 1.5 GiB for the whole process, including what was resident at the reset.
    EXPECT_LT(peak, std::size_t{1536} * 1024 * 1024);
  }
}

// ---- The channels file ----

TEST_F(HostileInputTest, AStoreOf10000ChannelsSavesAndReopensWhole) {
  constexpr int kChannels = 10'000;
  ChannelStore store;
  // The category lives on the heap behind a unique_ptr, so this reference stays good even if the
  // list of categories moves its elements.
  auto& category = *store.categories.emplace_back(std::make_unique<Category>(u"Many"));
  for (int n = 1; n <= kChannels; ++n) {
    auto added = std::make_shared<Channel>();
    added->ID = n;
    added->title = u"Channel " + IntToText(n);
    added->xmlUrl = u"http://example.com/" + IntToText(n) + u".xml";
    category.AppendChannel(std::move(added));
  }
  // The IDs were given out by hand from 1 to 10,000, so the counter has to be put past the last of
  // them.
  store.nextID = kChannels + 1;
  // The key lies beside the Documents folder and not in it. The same protector serves for saving
  // and reopening, so sealed values can be opened again.
  PasswordProtector passwords(volumes.MainDocuments().parent_path() / "key");
  ASSERT_TRUE(SaveAll(store, layout, passwords));

  ChannelStore reopened;
  ASSERT_TRUE(OpenChannelsFile(reopened, layout, passwords).read);
  ASSERT_EQ(reopened.categories.size(), 1u);
  EXPECT_EQ(reopened.categories.front()->ChannelCount(), std::size_t{kChannels});
  // The dumps are compared as well, because a matching channel count would not show a title or an
  // address that changed on the way.
  EXPECT_EQ(test::DumpStore(reopened), test::DumpStore(store));
}

// Follows the import path: the text is loaded as XML, read into a category list of its own, and
// then merged into a store. The store starts empty, so the one category must arrive with its full
// number of channels.
TEST_F(HostileInputTest, AnOpmlFileOf10000ChannelsImportsWhole) {
  constexpr int kChannels = 10'000;
  std::string outlines;
  for (int n = 1; n <= kChannels; ++n) {
    const std::string id = std::to_string(n);
    outlines += "<outline text=\"Channel " + id + "\" xmlUrl=\"http://example.com/" + id +
                ".xml\" ID=\"" + id + "\"/>";
  }
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(ToWide("<opml version=\"1.0\"><body><outline text=\"Many\">" +
                                       outlines + "</outline></body></opml>")));
  PasswordProtector passwords(volumes.MainDocuments().parent_path() / "key");
  ChannelStore store;
  CategoryList parsed;
  ASSERT_TRUE(ReadChannelsFile(document, parsed, store, passwords));
  ASSERT_EQ(parsed.size(), 1u);
  ASSERT_EQ(parsed.front()->ChannelCount(), std::size_t{kChannels});
  EXPECT_TRUE(store.MergeCategories(parsed));
  ASSERT_EQ(store.categories.size(), 1u);
  EXPECT_EQ(store.categories.front()->ChannelCount(), std::size_t{kChannels});
}

// ---- Names and addresses that a feed brings ----

TEST_F(HostileInputTest, EmbeddedImageNamesOutsideTheChannelFolderDeleteNothingThere) {
  const test::TempDir elsewhere;
  // These are files that the names below could reach if joined to the data folder unchecked:
  // Channel7/../x.jpg leads to x.jpg in the data folder, and Channel7/../../x.jpg to the folder
  // above it. Each holds "keep", so a deletion or a change would show.
  const std::vector<fs::path> outside = {elsewhere / "passwd", data.parent_path() / "x.jpg",
                                         Data("x.jpg"), Data("Channel8/y.jpg"),
                                         Data("TWChannels.opml")};
  for (const fs::path& path : outside) test::WriteFileBytes(path, "keep");
  // Names with "\" are here because the layout takes it as a separator. The last name is the one
  // picture that truly belongs to Channel7.
  const std::vector<std::string> names = {(elsewhere / "passwd").string(),
                                          "../x.jpg",
                                          "..\\x.jpg",
                                          "/../../x.jpg",
                                          "Channel7/../x.jpg",
                                          "Channel7/../../x.jpg",
                                          "Channel7\\..\\Channel8\\y.jpg",
                                          "Channel8/y.jpg",
                                          "TWChannels.opml",
                                          "Channel7/EmbedImage1_1.jpg"};
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ";") + name;
  test::WriteFileBytes(StoredFeed(),
                       Rss("<item tw_embedImages=\"" + list + "\"><link>http://e/1</link></item>"));
  test::WriteFileBytes(Data("Channel7/EmbedImage1_1.jpg"), "own");

  ASSERT_TRUE(ReadStoredFeed(channel, StoredFeed()));
  // The reader takes over every name as it stands, the bad ones included. Keeping deletion inside
  // the channel's folder is therefore up to DeleteChannelFiles.
  ASSERT_EQ(channel.Items().front()->embeddedImages.size(), names.size());
  // Names that lead elsewhere are passed over and do not count as a failure, and the channel's own
  // folder still goes completely.
  EXPECT_TRUE(DeleteChannelFiles(channel, layout));
  EXPECT_FALSE(fs::exists(Data("Channel7")));
  for (const fs::path& path : outside) EXPECT_EQ(test::ReadFileBytes(path), "keep") << path;
}

TEST_F(HostileInputTest, PicturesStoriesAndPodcastsAtAddressesThatAreNotWebAddressesAreNeverFetched) {
  const test::TempDir elsewhere;
  const fs::path secret = elsewhere / "secret.jpg";
  test::WriteFileBytes(secret, "the secret");
  // Local files as a URL and as a bare path, script, inline data, another network scheme, and
  // texts that a shell would act on. "JavaScript" in mixed case is there because schemes do not
  // depend on case.
  const std::vector<std::u16string> addresses = {
      u"file://" + ToWide(secret.string()),
      ToWide(secret.string()),
      u"javascript:alert(document.cookie)//.jpg",
      u"JavaScript:fetch('http://example.com/'+document.cookie)",
      u"data:image/png;base64,iVBORw0KGgo=",
      u"ftp://example.com/a.jpg",
      u"file:.;$(touch pwned)|`id`&&rm -rf ~",
      u"'; rm -rf ~; echo '",
  };
  // Each address is used as picture, story link and enclosure of one item, so all three downloads
  // below meet all of them.
  for (const std::u16string& address : addresses) {
    auto item = std::make_unique<FeedItem>();
    item->description = u"<img src=\"" + address + u"\">";
    item->link = address;
    item->enclosureUrl = address;
    item->mediaKind = 1;
    channel.AppendItem(std::move(item));
  }
  const OfflineContext context = Context();
  DownloadEmbeddedImages(channel, context);
  DownloadStories(channel, context);
  EXPECT_FALSE(DownloadPodcasts(channel, context).success);

  // A transfer has to ask for a connection first, so a count of zero shows that none was started,
  // not merely that none succeeded.
  EXPECT_EQ(connection.establishCount, 0);
  EXPECT_EQ(DataFiles(), std::vector<std::string>());
  // A shell that ran the touch command would leave this file in its working folder, so the current
  // folder is checked below as well.
  EXPECT_FALSE(fs::exists(elsewhere / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  EXPECT_EQ(test::ReadFileBytes(secret), "the secret");
}

// The texts begin with a quote and a bracket, so they would break out of an attribute value as
// well as out of plain text.
TEST_F(HostileInputTest, TextsOfTheFeedOpenNoTagOnTheItemPageOrTheHeader) {
  const std::u16string hostile =
      u"\"><script>alert(1)</script><a href=\"javascript:alert(2)\">x</a>$(rm -rf ~)`id`|&;";
  channel.title = hostile;
  channel.encoding = u"utf-8\"><script>alert(3)</script>";
  auto item = std::make_unique<FeedItem>();
  // A million "<" tests escaping and length together: each one grows to four characters as "&lt;",
  // so cutting the title before escaping would not by itself keep the page to its limit.
  item->title = hostile + std::u16string(1'000'000, u'<');
  item->link = u"javascript:alert(4)";
  item->enclosureUrl = u"file:///etc/passwd";
  item->mediaKind = 1;
  item->description = u"<p>story</p>";
  // The item is about to be moved into the channel. The reference stays valid because the FeedItem
  // itself does not move, only its owner changes.
  const FeedItem& shown = *item;
  channel.AppendItem(std::move(item));

  const ItemPageBuilder builder(layout, false);
  const OptionalText page = builder.BuildItemPage(channel, shown);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->find(u"<script"), std::u16string::npos);
  EXPECT_EQ(page->find(u"<a "), std::u16string::npos);
  // The escaped form must be there: this shows that the title was made harmless and not just left
  // out.
  EXPECT_NE(page->find(u"&lt;script&gt;"), std::u16string::npos);
  EXPECT_EQ(page->find(u"alert(4)"), std::u16string::npos);
  EXPECT_EQ(page->find(u"/etc/passwd"), std::u16string::npos);
  // The description has 12 characters, so the page may have at most 12 + 2078 = 2090, although the
  // title alone has more than a million.
  EXPECT_LE(page->size(), shown.description->size() + 2 * 1039);
  // The enclosure names a file that exists on most Unix systems, yet it must not count as a
  // downloaded podcast.
  EXPECT_EQ(builder.PodcastMarkerBitmap(&channel, &shown), kAudioNotDownloadedBitmap);

  const OptionalText header = builder.BuildChannelHeader(channel, ViewRect{0, 0, 240, 40});
  ASSERT_TRUE(header);
  EXPECT_EQ(header->find(u"<script"), std::u16string::npos);
  EXPECT_EQ(header->find(u"<a "), std::u16string::npos);
  // The header has its own, smaller limit, and it must hold with the hostile title and encoding in
  // place.
  EXPECT_LE(header->size(), 519u);
}

}  // namespace
}  // namespace tw
