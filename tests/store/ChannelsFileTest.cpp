/*
 * Drives the channels file in both directions: a ChannelStore is written as OPML and inspected or
 * read back, and hand-made or foreign OPML is read into categories. The fixture's Write saves to
 * one file in a temporary folder and returns its bytes, which StartTags takes apart for the tests
 * of form, while ReadBack loads that same file and so sees the last Write. The fixture's password
 * protector keeps its key in the same folder. Imports go through separate readers that must leave
 * the running store unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "ChannelsFile.h"
#include "ImportedChannels.h"
#include "StoreDump.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::u16string InBody(const std::string& outlines) {
  return ToWide("<opml version=\"1.0\"><body>" + outlines + "</body></opml>");
}

// "Tech: A, B|Default: C": every category with the titles of its channels.
std::string Outline(const CategoryList& categories) {
  std::string out;
  for (const auto& category : categories) {
    if (!out.empty()) out += "|";
    out += (category->Name() ? ToNarrow(*category->Name()) : "(none)") + ":";
    // The first channel follows a space and the later ones a comma, so a category without channels
    // ends at its colon, as in "Empty:".
    const char* separator = " ";
    for (const auto& channel : category->Channels()) {
      out += separator + (channel->title ? ToNarrow(*channel->title) : "(none)");
      separator = ", ";
    }
  }
  return out;
}

std::vector<std::int32_t> Ids(const CategoryList& categories) {
  std::vector<std::int32_t> ids;
  for (const auto& category : categories) {
    for (const auto& channel : category->Channels()) ids.push_back(channel->ID);
  }
  return ids;
}

// The map sorts its keys, so the written order of the attributes is kept in a list beside it.
struct StartTag {
  std::string name;
  std::vector<std::string> attributeNames;
  std::map<std::string, std::string> values;
};

// The start tags of a written file in document order, attributes in the order they stand.
std::vector<StartTag> StartTags(const std::string& xml) {
  // The patterns take element names made of letters, attribute names that may also hold
  // underscores, and values in double quotes. The XML declaration and end tags do not match
  // because a letter must follow the opening bracket. Values stay as written, with their entities
  // not decoded.
  static const std::regex tag(R"re(<([A-Za-z]+)((?:\s+[A-Za-z_]+="[^"]*")*)\s*/?>)re");
  static const std::regex attribute(R"re(([A-Za-z_]+)="([^"]*)")re");
  std::vector<StartTag> tags;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator();
       ++it) {
    StartTag found{(*it)[1], {}, {}};
    // The inner iterator points into this string, so it needs a named copy that outlives the loop;
    // a temporary would be gone once the first part of the loop header had run.
    const std::string attributes = (*it)[2];
    for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      found.attributeNames.push_back((*a)[1]);
      found.values[(*a)[1]] = (*a)[2];
    }
    tags.push_back(found);
  }
  return tags;
}

// Without an ID the first tag of that name is returned. With one, the count check comes before
// at() because category outlines have no ID and at() would throw. The result points into the given
// vector and must not outlive it.
const StartTag* FindTag(const std::vector<StartTag>& tags, const std::string& name,
                        const std::string& id = "") {
  for (const StartTag& tag : tags) {
    if (tag.name != name) continue;
    if (id.empty() || (tag.values.count("ID") && tag.values.at("ID") == id)) return &tag;
  }
  return nullptr;
}

Channel& AddChannel(Category& category, std::int32_t id) {
  auto channel = std::make_shared<Channel>();
  channel->ID = id;
  // Taken before the move, which leaves the local pointer empty. The category then owns the
  // channel and keeps the reference valid.
  Channel& added = *channel;
  category.AppendChannel(std::move(channel));
  return added;
}

Category& AddCategory(ChannelStore& store, const OptionalText& name) {
  return *store.categories.emplace_back(std::make_unique<Category>(name));
}

// Every field the file keeps, each away from its default.
void FillStore(ChannelStore& store) {
  store.view.categoryFilter = 1;
  // One above 41, the highest ID below. Reading lifts the counter above every ID it meets, so a
  // smaller number here would not come back unchanged.
  store.nextID = 42;
  store.view.newChannelsOnly = true;
  store.view.sortKind = SortKind::ByStatus;
  store.view.sortDirection = SortDirection::Ascending;
  store.view.newHeadlinesOnly = true;
  store.autoUpdate = true;
  store.updateValue = 15;
  store.updateUnit = UpdateUnit::Minutes;
  store.updateDate.Parse("Wed, 7 Mar 2007 10:00:00 GMT");

  Category& world = AddCategory(store, u"World & <Politics>");
  Channel& full = AddChannel(world, 7);
  full.encoding = u"windows-1251";
  full.title = u"Tom & \"Jerry\" <news>";
  full.xmlUrl = u"https://example.org/feed?a=1&b=2";
  full.userName = u"reader";
  full.password = u"s3cret & <pw>";
  full.updateValue = 2;
  full.updateUnit = UpdateUnit::Days;
  full.SetItemCount(12);
  full.SetNewItemCount(3);
  full.matchCount = 4;
  full.updateTime.Parse("Thu, 8 Mar 2007 21:05:09 GMT");
  full.hasErrors = true;
  // The status has no attribute of its own: reading derives Failed from tw_hasErrors. The two must
  // agree here or the round trip would differ.
  full.status = ChannelStatus::Failed;
  full.errorText = u"Failed to parse the channel@3/07/07 9:05 PM";
  full.showEmbedImages = false;
  full.dwnldEmbedImages = false;
  full.dwnldStories = true;
  full.dwnldPodcasts = true;
  full.failuresInRow = 3;
  full.retryTime.Parse("Thu, 8 Mar 2007 21:25:09 GMT");
  full.serverRetryTime.Parse("Thu, 8 Mar 2007 21:15:09 GMT");
  // A channel outline is known by its address, so every channel has one.
  AddChannel(world, 8).xmlUrl = u"https://example.org/bare";

  Channel& wide = AddChannel(AddCategory(store, std::nullopt), 41);
  wide.title = u"Новости ✓";
  // An empty address still makes the outline a channel; an absent one would make it a category.
  wide.xmlUrl = u"";
  AddCategory(store, u"Empty");
}

// ReadText and ReadFixture put the categories into the target they are given, but settings and the
// ID counter into the fixture's store. Tests that want both in one place pass store.categories.
class ChannelsFileTest : public testing::Test {
protected:
  bool ReadText(const std::u16string& text, CategoryList& target) {
    XmlDocument document;
    return document.LoadText(text) && ReadChannelsFile(document, target, store, passwords);
  }
  bool ReadFixture(const std::string& name, CategoryList& target) {
    XmlDocument document;
    return document.LoadFile(test::DataFile("opml/" + name)) &&
           ReadChannelsFile(document, target, store, passwords);
  }
  // The store as the channels file holds it.
  std::string Write(const ChannelStore& from, PasswordProtector& protector) {
    XmlDocument document;
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // a string cannot do.
    EXPECT_TRUE(document.NewDocument());
    EXPECT_TRUE(WriteChannelsFile(document, from, protector));
    EXPECT_TRUE(document.Save(file));
    return test::ReadFileBytes(file);
  }
  std::string Write(const ChannelStore& from) { return Write(from, passwords); }
  bool ReadBack(ChannelStore& into) {
    XmlDocument document;
    return document.LoadFile(file) && ReadChannelsFile(document, into.categories, into, passwords);
  }

  // The order of the members matters: the protector and the file path are built from the folder,
  // which must exist first and is destroyed last.
  test::TempDir dir;
  PasswordProtector passwords{dir / "keys"};
  ChannelStore store;
  fs::path file = dir / "TWChannels.opml";
};

TEST_F(ChannelsFileTest, AWrittenStoreReadsBackWithEveryField) {
  FillStore(store);
  const std::string written = Write(store);
  EXPECT_TRUE(written.starts_with("<?xml version=\"1.0\"?>"));
  EXPECT_EQ(written.find("s3cret"), std::string::npos);

  ChannelStore readBack;
  ASSERT_TRUE(ReadBack(readBack));
  EXPECT_EQ(test::DumpStore(readBack), test::DumpStore(store));
  EXPECT_TRUE(readBack.view.newChannelsOnly);
}

TEST_F(ChannelsFileTest, AttributesAreWrittenInTheirFixedOrderAndForms) {
  FillStore(store);
  const std::vector<StartTag> tags = StartTags(Write(store));
  using Names = std::vector<std::string>;

  ASSERT_TRUE(FindTag(tags, "opml"));
  EXPECT_EQ(FindTag(tags, "opml")->values.at("version"), "1.0");
  ASSERT_TRUE(FindTag(tags, "channels"));
  EXPECT_EQ(FindTag(tags, "channels")->attributeNames,
            (Names{"categoryID", "nextID", "newChannels"}));
  ASSERT_TRUE(FindTag(tags, "channel"));
  // This "channel" element holds the store's own sort and update settings; feeds are outlines.
  const StartTag& update = *FindTag(tags, "channel");
  EXPECT_EQ(update.attributeNames, (Names{"sortBy", "sortOrder", "newHeadlines", "autoUpdate",
                                          "updateValue", "updateUnit", "updateDate"}));
  EXPECT_EQ(update.values.at("updateDate"), "Wed, 7 Mar 2007 10:00:00 GMT");
  EXPECT_EQ(update.values.at("newHeadlines"), "yes");

  // Category outlines share the element name but carry no ID, so the ID picks out the channel.
  const StartTag* full = FindTag(tags, "outline", "7");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->attributeNames, (Names{"encoding",
                                         "ID",
                                         "text",
                                         "xmlUrl",
                                         "userName",
                                         "password",
                                         "updateValue",
                                         "updateUnit",
                                         "itemCount",
                                         "newItemCount",
                                         "matchCount",
                                         "updateTime",
                                         "tw_hasErrors",
                                         "tw_errorText",
                                         "tw_showEmbedImages",
                                         "tw_dwnldEmbedImages",
                                         "tw_dwnldStories",
                                         "tw_dwnldPodcasts",
                                         "tw_failuresInRow",
                                         "tw_retryTime",
                                         "tw_serverRetryTime"}));
  EXPECT_EQ(full->values.at("updateTime"), "Thu, 8 Mar 2007 21:05:09 GMT");
  EXPECT_EQ(full->values.at("tw_failuresInRow"), "3");
  EXPECT_EQ(full->values.at("tw_retryTime"), "Thu, 8 Mar 2007 21:25:09 GMT");
  EXPECT_EQ(full->values.at("tw_hasErrors"), "yes");
  EXPECT_EQ(full->values.at("tw_showEmbedImages"), "no");
  EXPECT_EQ(full->values.at("updateUnit"), "2");

  // Absent texts are left out; an invalid time is an empty value; a channel that is not backing
  // off has no back-off attributes.
  const StartTag* bare = FindTag(tags, "outline", "8");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->attributeNames,
            (Names{"ID", "xmlUrl", "updateValue", "updateUnit", "itemCount", "newItemCount",
                   "matchCount", "updateTime", "tw_hasErrors", "tw_showEmbedImages",
                   "tw_dwnldEmbedImages", "tw_dwnldStories", "tw_dwnldPodcasts"}));
  EXPECT_EQ(bare->values.at("updateValue"), "-1");
  EXPECT_EQ(bare->values.at("updateTime"), "");

  // The category without a name has no "text".
  const auto unnamed = std::find_if(tags.begin(), tags.end(), [](const StartTag& tag) {
    // FindTag would stop at the first category, which has a name, so the search asks for an
    // outline with no attributes. The empty category does not match because it is named.
    return tag.name == "outline" && tag.attributeNames.empty();
  });
  EXPECT_NE(unnamed, tags.end());
}

TEST_F(ChannelsFileTest, AnInvalidStoreDateIsNotWritten) {
  const std::vector<StartTag> tags = StartTags(Write(store));
  ASSERT_TRUE(FindTag(tags, "channel"));
  // The store's date is left out when invalid, unlike a channel's updateTime, which is then
  // written empty.
  EXPECT_EQ(FindTag(tags, "channel")->values.count("updateDate"), 0u);
}

TEST_F(ChannelsFileTest, AnotherReadersFoldersAreFlattenedIntoTheirTopLevelCategory) {
  ASSERT_TRUE(ReadFixture("nested_three_levels.opml", store.categories));
  EXPECT_EQ(Outline(store.categories),
            "Tech: Hacker News, LWN.net, Kernel Planet, Ars Technica|Science: Quantum Journal|"
            "Default: Loose Feed|Empty Folder:");
  EXPECT_EQ(store.categories[0]->ChannelAt(2)->xmlUrl, u"https://planet.kernel.org/rss20.xml");
  // A head without the program's options leaves the settings alone.
  EXPECT_EQ(store.view.categoryFilter, -1);
  EXPECT_EQ(store.nextID, 1);
}

TEST_F(ChannelsFileTest, NamesMatchInAnyLetterCase) {
  ASSERT_TRUE(ReadFixture("upper_case_names.opml", store.categories));
  // The head's 30 stays because it is already above the only ID, 12. The status 2 follows from
  // hasErrors=1.
  EXPECT_EQ(test::DumpStore(store),
            "filter=0 nextID=30 newChannels=1 sort=1/1 newHeadlines=1 autoUpdate=1 update=6/1 "
            "updateDate=[Wed, 7 Mar 2007 10:00:00 GMT]\n"
            "category [Shouting]\n"
            "  channel ID=12 status=2 title=[Loud Feed] xmlUrl=[https://example.org/loud.xml] "
            "userName=[reader] password=(none) encoding=(none) update=3/2 counts=9/4/1 "
            "updateTime=[Thu, 8 Mar 2007 11:30:00 GMT] hasErrors=1 errorText=[Failed] "
            "flags=0011\n");
}

TEST_F(ChannelsFileTest, OutlinesBecomeCategoriesAndChannelsByTheirAddress) {
  struct Case {
    std::string body;
    std::string outline;
  };
  // The presence of xmlUrl decides: with it an outline is a channel, without it a category. Two
  // categories named "A" stay apart, but channels directly under the body share one "Default",
  // created where the first of them stands: x, then A, then z gives "Default: x, z|A: y".
  const Case cases[] = {
      // A channel's own children are never read.
      {R"(<outline text="C"><outline text="Parent" xmlUrl="p"><outline text="Child" xmlUrl="c"/>)"
       R"(</outline></outline>)",
       "C: Parent"},
      {R"(<outline title="Titled"><outline text="x" xmlUrl="x"/></outline>)", "Titled: x"},
      {R"(<outline><outline text="x" xmlUrl="x"/></outline>)", "(none): x"},
      {R"(<outline text="A"><outline text="x" xmlUrl="x"/></outline>)"
       R"(<outline text="A"><outline text="y" xmlUrl="y"/></outline>)",
       "A: x|A: y"},
      {R"(<outline text="x" xmlUrl="x"/><outline text="A"><outline text="y" xmlUrl="y"/>)"
       R"(</outline><outline text="z" xmlUrl="z"/>)",
       "Default: x, z|A: y"},
      // Channels under "body" join a category of that name from the file, in any case.
      {R"(<outline text="DEFAULT"><outline text="x" xmlUrl="x"/></outline>)"
       R"(<outline text="y" xmlUrl="y"/>)",
       "DEFAULT: x, y"},
      // Only "outline" elements are walked.
      {R"(<outline text="A"><folder><outline text="lost" xmlUrl="l"/></folder><!-- note -->)"
       R"(<outline text="x" xmlUrl="x"/></outline><item xmlUrl="i"/>)",
       "A: x"},
  };
  for (const Case& c : cases) {
    CategoryList categories;
    ASSERT_TRUE(ReadText(InBody(c.body), categories)) << c.body;
    EXPECT_EQ(Outline(categories), c.outline) << c.body;
  }
}

TEST_F(ChannelsFileTest, ChannelAttributesReadInTheirValueForms) {
  struct Case {
    std::string attributes;
    std::function<void(const Channel&)> check;
  };
  const Case cases[] = {
      {R"(xmlUrl="")", [](const Channel& c) { EXPECT_EQ(c.xmlUrl, u""); }},
      {R"(xmlUrl="u" title="Only Title")",
       [](const Channel& c) { EXPECT_EQ(c.title, u"Only Title"); }},
      {R"(xmlUrl="u" text="" title="T")", [](const Channel& c) { EXPECT_EQ(c.title, u""); }},
      {R"(xmlUrl="u" tw_dwnldStories="YES" tw_dwnldPodcasts="1" tw_showEmbedImages="true" )"
       R"(tw_dwnldEmbedImages="")",
       [](const Channel& c) {
         // Only "yes", in any letter case, counts as true. "1", "true" and an empty value are
         // false, and they override the two image flags, whose default is true.
         EXPECT_TRUE(c.dwnldStories);
         EXPECT_FALSE(c.dwnldPodcasts);
         EXPECT_FALSE(c.showEmbedImages);
         EXPECT_FALSE(c.dwnldEmbedImages);
       }},
      {R"(xmlUrl="u")",
       [](const Channel& c) {
         // A missing attribute leaves the default, so the image flags stay on here, although an
         // empty value turned one off above.
         EXPECT_TRUE(c.showEmbedImages);
         EXPECT_TRUE(c.dwnldEmbedImages);
         EXPECT_EQ(c.updateValue, -1);
         EXPECT_EQ(c.status, ChannelStatus::Idle);
       }},
      {R"(xmlUrl="u" tw_hasErrors="Yes")",
       [](const Channel& c) {
         EXPECT_TRUE(c.hasErrors);
         EXPECT_EQ(c.status, ChannelStatus::Failed);
       }},
      {R"(xmlUrl="u" tw_hasErrors="1")",
       [](const Channel& c) {
         EXPECT_FALSE(c.hasErrors);
         EXPECT_EQ(c.status, ChannelStatus::Idle);
       }},
      {R"(xmlUrl="u" itemCount="0" newItemCount="-1" matchCount="-2")",
       [](const Channel& c) {
         // The new-item count of -1 is ignored and leaves the default 0, while matchCount takes -2
         // because it has no such guard.
         EXPECT_EQ(c.ItemCount(), 0);
         EXPECT_EQ(c.NewItemCount(), 0);
         EXPECT_EQ(c.matchCount, -2);
       }},
      {R"(xmlUrl="u" itemCount="12abc" newItemCount=" 5" updateValue="-1" updateUnit="7")",
       [](const Channel& c) {
         // Numbers are read from the front: leading blanks are skipped and reading stops at the
         // first character that is no digit.
         EXPECT_EQ(c.ItemCount(), 12);
         EXPECT_EQ(c.NewItemCount(), 5);
         EXPECT_EQ(c.updateValue, -1);
         // The number is taken over as it stands, so a unit read from a file can lie outside the
         // named ones.
         EXPECT_EQ(c.updateUnit, UpdateUnit{7});
       }},
      {R"(xmlUrl="u" updateTime="yesterday")",
       [](const Channel& c) { EXPECT_FALSE(c.updateTime.IsValid()); }},
      {R"(xmlUrl="u" updateTime="2007-03-07T10:00:00Z")",
       [](const Channel& c) {
         EXPECT_EQ(c.updateTime.FormatRfc822(), "Wed, 7 Mar 2007 10:00:00 GMT");
       }},
      {R"(xmlUrl="u" tw_errorText="  spaced &amp; kept  ")",
       [](const Channel& c) { EXPECT_EQ(c.errorText, u"  spaced & kept  "); }},
      {R"(xmlUrl="u" text=")" + std::string(12000, 'x') + "\"",
       [](const Channel& c) { EXPECT_EQ(c.title->size(), 10239u); }},
  };
  // The last case shows the limit on a text: of 12000 characters 10239 are kept.
  for (const Case& c : cases) {
    CategoryList categories;
    ASSERT_TRUE(ReadText(InBody("<outline text=\"C\"><outline " + c.attributes + "/></outline>"),
                         categories));
    ASSERT_EQ(categories.size(), 1u);
    const auto channel = categories[0]->ChannelAt(0);
    ASSERT_TRUE(channel) << c.attributes;
    // The trace is cut because one case carries 12000 characters, and it names the case for every
    // check inside the lambda.
    SCOPED_TRACE(c.attributes.substr(0, 80));
    c.check(*channel);
  }
}

TEST_F(ChannelsFileTest, ChannelsWithoutAUsableIdGetOneAboveEveryIdOfTheDocument) {
  struct Case {
    std::string document;
    std::vector<std::int32_t> ids;
    std::int32_t nextID;
  };
  // The two counters lie on both sides of ID 17: 5 must be lifted to 18, and 40 must stay ahead.
  const std::string head5 = R"(<head><options><channels nextID="5"/></options></head>)";
  const std::string head40 = R"(<head><options><channels nextID="40"/></options></head>)";
  const auto body = [](const std::string& outlines) {
    return "<body><outline text=\"C\">" + outlines + "</outline></body>";
  };
  // Fresh IDs start at the head's nextID or one above the highest ID, whichever is larger, even
  // when the head follows the body. With nextID 40 and IDs 17 and 0, the second channel gets 40
  // and the counter ends at 41. The counter stops at 2147483647 instead of overflowing, and a
  // larger nextID is cut to that value: in the last case the first fresh ID is 2147483647, the
  // next is 1, and the counter ends at 2.
  const Case cases[] = {
      {body(R"(<outline ID="17" xmlUrl="a"/>)"), {17}, 18},
      {body(R"(<outline ID="abc" xmlUrl="a"/>)"), {1}, 2},
      {body(R"(<outline ID="-3" xmlUrl="a"/>)"), {1}, 2},
      // The fresh ID cannot be one that a later outline carries.
      {body(R"(<outline ID="0" xmlUrl="a"/><outline ID="1" xmlUrl="b"/>)"), {2, 1}, 3},
      // No "ID" at all is left for the opening of the channels file to settle.
      {body(R"(<outline xmlUrl="a"/>)"), {0}, 1},
      {head5 + body(R"(<outline ID="17" xmlUrl="a"/>)"), {17}, 18},
      {body(R"(<outline ID="17" xmlUrl="a"/>)") + head5, {17}, 18},
      {head40 + body(R"(<outline ID="17" xmlUrl="a"/><outline ID="0" xmlUrl="b"/>)"), {17, 40}, 41},
      {body(R"(<outline ID="2147483647" xmlUrl="a"/>)"), {2147483647}, 2147483647},
      // At the top of the range the fresh IDs go on from 1.
      {body(R"(<outline ID="2147483647" xmlUrl="a"/><outline ID="0" xmlUrl="b"/>)"),
       {2147483647, 1},
       2},
      {R"(<head><options><channels nextID="99999999999"/></options></head>)" +
           body(R"(<outline ID="0" xmlUrl="a"/><outline ID="-1" xmlUrl="b"/>)"),
       {2147483647, 1},
       2},
  };
  for (const Case& c : cases) {
    ChannelStore fresh;
    XmlDocument document;
    ASSERT_TRUE(document.LoadText(ToWide("<opml>" + c.document + "</opml>")));
    ASSERT_TRUE(ReadChannelsFile(document, fresh.categories, fresh, passwords)) << c.document;
    EXPECT_EQ(Ids(fresh.categories), c.ids) << c.document;
    EXPECT_EQ(fresh.nextID, c.nextID) << c.document;
  }
}

// The channels file's own reader puts the head into the store it is given; imports give it a
// scratch store (below).
TEST_F(ChannelsFileTest, TheHeadSettingsGoToTheStoreTheReaderIsGiven) {
  ChannelStore exported;
  FillStore(exported);
  Write(exported);

  AddCategory(store, u"Mine");
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(ToWide(test::ReadFileBytes(file))));
  CategoryList imported;
  ASSERT_TRUE(ReadChannelsFile(document, imported, store, passwords));
  EXPECT_EQ(Outline(imported), Outline(exported.categories));
  EXPECT_EQ(Outline(store.categories), "Mine:");
  // Only the first line of each dump is compared: it holds the head settings, while the categories
  // below it are meant to differ.
  EXPECT_EQ(test::DumpStore(store).substr(0, test::DumpStore(store).find('\n')),
            test::DumpStore(exported).substr(0, test::DumpStore(exported).find('\n')));

  // An attribute that is not there leaves its setting as it is.
  ASSERT_TRUE(ReadText(
      ToWide(R"(<opml><head><options><channel sortBy="0"/></options></head></opml>)"), imported));
  // Only sortBy was in the second document, so Ascending, 42 and Minutes are still those of the
  // first reading.
  EXPECT_EQ(store.view.sortKind, SortKind::None);
  EXPECT_EQ(store.view.sortDirection, SortDirection::Ascending);
  EXPECT_EQ(store.nextID, 42);
  EXPECT_EQ(store.updateUnit, UpdateUnit::Minutes);
}

// A channels file of another store, as a user offers it to the wizard or to the command line:
// every setting its head carries, and a counter behind the store's and one ahead of it, must
// leave the running store as it was, whatever the outcome of the reading.
TEST_F(ChannelsFileTest, AnImportLeavesEverySettingOfTheStoreAsItWas) {
  store.nextID = 20;
  store.view.sortKind = SortKind::ByDate;
  store.updateValue = 4;
  AddChannel(AddCategory(store, u"Mine"), 19);
  const std::string before = test::DumpStore(store);
  const char* const heads[] = {
      R"(<channels categoryID="5" nextID="5" newChannels="yes"/>)",
      R"(<channels nextID="300"/><channel sortBy="2" sortOrder="1" newHeadlines="yes")"
      R"( autoUpdate="yes" updateValue="9" updateUnit="0")"
      R"( updateDate="Wed, 7 Mar 2007 10:00:00 GMT"/>)",
  };
  for (const char* head : heads) {
    // The body matters as well: Tides has no ID and Ferries has an unusable 0, which makes the
    // reader hand out a fresh ID. That must not advance the running store's counter either.
    const std::string text =
        std::string("<opml><head><options>") + head +
        R"(</options></head><body><outline text="Harbour">)"
        R"(<outline text="Tides" xmlUrl="https://tides.example/rss"/>)"
        R"(<outline ID="0" text="Ferries" xmlUrl="https://ferries.example/rss"/>)"
        R"(</outline></body></opml>)";
    CategoryList parsed;
    ASSERT_TRUE(ReadImportedChannels(ToWide(text), parsed, store, passwords)) << head;
    EXPECT_EQ(Outline(parsed), "Harbour: Tides, Ferries") << head;
    EXPECT_EQ(test::DumpStore(store), before) << head;
    ASSERT_TRUE(ReadImportedFile(text, parsed, store, passwords)) << head;
    EXPECT_EQ(test::DumpStore(store), before) << head;
  }
}

TEST_F(ChannelsFileTest, AnImportThatIsNoOpmlLeavesNothingParsed) {
  store.nextID = 7;
  for (const char* text : {"", "not xml", R"(<rss version="2.0"><channel/></rss>)"}) {
    CategoryList parsed;
    // A category already in the list shows that a failed reading empties it and does not merely
    // add nothing.
    parsed.push_back(std::make_unique<Category>(u"Left over"));
    EXPECT_FALSE(ReadImportedChannels(ToWide(text), parsed, store, passwords)) << text;
    EXPECT_TRUE(parsed.empty()) << text;
    EXPECT_EQ(store.nextID, 7) << text;
  }
}

// Another program's export is read as it declares itself, as a stored feed is.
TEST_F(ChannelsFileTest, AnImportedFileIsDecodedAsItDeclares) {
  CategoryList parsed;
  // The bytes go in undecoded, since their encoding is declared inside them. Read as UTF-8, the
  // accented letters would not come out as expected.
  ASSERT_TRUE(ReadImportedFile(test::ReadFileBytes(test::DataFile("opml/iso_8859_1_export.opml")),
                               parsed, store, passwords));
  EXPECT_EQ(Outline(parsed), "Actualités: Le Monde en Français");

  store.nextID = 7;
  parsed.push_back(std::make_unique<Category>(u"Left over"));
  EXPECT_FALSE(ReadImportedFile("not xml", parsed, store, passwords));
  EXPECT_TRUE(parsed.empty());
  EXPECT_EQ(store.nextID, 7);
}

TEST_F(ChannelsFileTest, ADocumentWhoseRootIsNotOpmlIsNotRead) {
  const std::string fresh = test::DumpStore(store);
  // The second root only begins with "opml", so the name must match as a whole. Its nextID of 9
  // must not reach the store before the root is refused.
  for (const char* text :
       {R"(<rss version="2.0"><channel><title>Feed</title></channel></rss>)",
        R"(<opmlx><head><options><channels nextID="9"/></options></head></opmlx>)"}) {
    EXPECT_FALSE(ReadText(ToWide(text), store.categories)) << text;
    EXPECT_EQ(test::DumpStore(store), fresh) << text;
  }
}

TEST_F(ChannelsFileTest, PasswordsOfAnOldFileAreReadAsTheyStandAndSealedAtTheNextSave) {
  ASSERT_TRUE(ReadFixture("plain_text_password.opml", store.categories));
  const std::u16string plain = u"correct horse battery";
  // Base64 of sealed bytes that this key does not open is no password of an old file.
  const std::u16string lookalike = u"QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9w";
  // Reading has three outcomes: a value that the key opens becomes the password, sealed-looking
  // bytes that it does not open go to sealedPassword unchanged, and anything else is taken as
  // plain text.
  EXPECT_EQ(store.categories[0]->ChannelAt(0)->password, plain);
  EXPECT_EQ(store.categories[0]->ChannelAt(1)->password, std::nullopt);
  EXPECT_EQ(store.categories[0]->ChannelAt(1)->sealedPassword, lookalike);

  const std::string written = Write(store);
  // Saving seals the plain one and writes the unopened one back exactly as it came.
  EXPECT_EQ(written.find(ToNarrow(plain)), std::string::npos);
  EXPECT_NE(written.find("password=\"" + ToNarrow(lookalike) + "\""), std::string::npos);
  EXPECT_NE(written.find("userName=\"reader\""), std::string::npos);

  ChannelStore readBack;
  ASSERT_TRUE(ReadBack(readBack));
  EXPECT_EQ(readBack.categories[0]->ChannelAt(0)->password, plain);
  EXPECT_EQ(readBack.categories[0]->ChannelAt(1)->sealedPassword, lookalike);
}

// Gives the first password in the file, or an empty string when there is none, so callers must
// rule out the empty case before comparing two results.
std::string PasswordAttribute(const std::string& written) {
  std::smatch match;
  static const std::regex password("password=\"([^\"]*)\"");
  return std::regex_search(written, match, password) ? match[1].str() : "";
}

// A lost key file, or one made anew in its place, must not cost the passwords it sealed: they
// stay as they were saved, through every save, and open again when the key is back.
TEST_F(ChannelsFileTest, APasswordWhoseKeyIsGoneIsKeptAsItWasAndOpensWhenTheKeyIsBack) {
  Channel& channel = AddChannel(AddCategory(store, u"C"), 1);
  channel.xmlUrl = u"https://example.org/members.xml";
  channel.userName = u"reader";
  channel.password = u"hunter2";
  // Sealing the password makes the key file, so the key can be kept aside and removed only after
  // this.
  Write(store);
  const fs::path key = dir / "keys" / std::string(PasswordProtector::kKeyFileName);
  const std::string keyBytes = test::ReadFileBytes(key);
  fs::remove(key);

  for (const char* keyNow : {"none", "another"}) {
    PasswordProtector otherKey{dir / "keys"};
    if (std::string(keyNow) == "another") {
      // Sealing any text creates a key, since the folder holds none at this point; the sealed
      // result is not needed.
      ASSERT_TRUE(otherKey.Protect(u"made anew"));
    }
    // Kept before the Write below overwrites the file. The second round thus starts from what the
    // first one saved.
    const std::string before = test::ReadFileBytes(file);
    // Without this, two files lacking the attribute would compare as equal.
    ASSERT_NE(PasswordAttribute(before), "");
    ChannelStore reopened;
    XmlDocument document;
    ASSERT_TRUE(document.LoadFile(file));
    ASSERT_TRUE(ReadChannelsFile(document, reopened.categories, reopened, otherKey)) << keyNow;
    const Channel& unopened = *reopened.categories.at(0)->ChannelAt(0);
    EXPECT_EQ(unopened.password, std::nullopt) << keyNow;
    ASSERT_TRUE(unopened.sealedPassword) << keyNow;
    EXPECT_EQ(PasswordAttribute(Write(reopened, otherKey)), PasswordAttribute(before)) << keyNow;
    // Clears the key for the next round and before the first one is put back. Removing a file that
    // is not there is no error for this call.
    fs::remove(key);
  }

  test::WriteFileBytes(key, keyBytes);
  ChannelStore restored;
  ASSERT_TRUE(ReadBack(restored));
  EXPECT_EQ(restored.categories.at(0)->ChannelAt(0)->password, u"hunter2");
  // An opened password leaves no sealed copy behind; the channel holds one form or the other.
  EXPECT_EQ(restored.categories.at(0)->ChannelAt(0)->sealedPassword, std::nullopt);
}

TEST_F(ChannelsFileTest, APasswordThatCannotBeSealedStaysOutOfTheFile) {
  Channel& channel = AddChannel(AddCategory(store, u"C"), 1);
  channel.userName = u"reader";
  channel.password = u"hunter2";
  // A plain file takes the place of a parent folder, so the key folder cannot be created and
  // sealing fails.
  test::WriteFileBytes(dir / "blocked", "a file where the key folder should be");
  PasswordProtector noKey(dir / "blocked" / "keys");

  const std::string written = Write(store, noKey);
  EXPECT_EQ(written.find("hunter2"), std::string::npos);
  EXPECT_EQ(written.find("password"), std::string::npos);
  EXPECT_NE(written.find("userName=\"reader\""), std::string::npos);
  // Only the file loses the password; the channel in memory keeps it.
  EXPECT_EQ(channel.password, u"hunter2");
}

}  // namespace
}  // namespace tw
