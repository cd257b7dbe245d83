/*
 * Compares the HTML built for an item page and for a channel header with markup assembled from the
 * constants below, and checks which bitmap stands for an item's podcast. The fixture points
 * XDG_DOCUMENTS_DIR at a temporary folder, so the logo and podcast files that the builder looks
 * for are the ones a test writes under TWChannelsData there. Tests change the shared channel,
 * build an item, then compare the whole page or search it for a fragment. A test that needs
 * another documents folder sets the variable again before it makes its own StorageLayout and
 * builder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "ItemPageBuilder.h"
#include "ScopedEnv.h"
#include "StorageLayout.h"
#include "StorageNames.h"
#include "TempDir.h"
#include "Text.h"
#include "Volumes.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The item page, piece by piece, for a channel "Daily News" and an item "Storm warning".
const std::string kItemStart =
    "<html><body bgColor=\"#ffffff\" leftMargin=\"2\" topMargin=\"2\" rightMargin=\"2\" "
    "bottomMargin=\"2\"><table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\">";
// Differs from kItemStart by the meta element alone, which stands directly between the html and
// body tags without a head element.
const std::string kItemStartWithCharset =
    "<html><meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\">"
    "<body bgColor=\"#ffffff\" leftMargin=\"2\" topMargin=\"2\" rightMargin=\"2\" "
    "bottomMargin=\"2\"><table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\">";
// Stands for the channel when no logo can be shown. The logo row that replaces it has no spacer
// above, only the one below.
const std::string kTitleBanner =
    "<tr><td height =\"8\"></td></tr><tr><td><b><font color=\"#6898C8\">Daily News</font></b>"
    "</td></tr><tr><td height =\"8\"></td></tr>";
const std::string kTitleRow =
    "<tr><td><b>Storm warning</b><br></td></tr><tr><td height =\"4\"></td></tr>";
// The image source is a bare name, not a file address. IsPodcastMarkerSource recognises this name,
// and PodcastMarkerBitmap tells which picture belongs to the item.
const std::string kMarkedTitleRow =
    "<tr><td><img src=\"tw_podcast_image\">&nbsp;<b>Storm warning</b><br></td></tr>"
    "<tr><td height =\"4\"></td></tr>";
const std::string kDescriptionRow =
    "<tr><td><p>Rain &amp; wind</p></td></tr><tr><td height =\"8\"></td></tr>";
// The text for an item dated Wed, 07 Mar 2007 21:05:00 GMT: month without a leading zero,
// two-digit day and year, twelve-hour clock.
const std::string kPublishedRow =
    "<tr><td height =\"4\"></td></tr><tr><td><small><font color='#808080'>"
    "Published: 3/07/07 9:05 PM</font></small><br></td></tr>";
const std::string kPageEnd = "</table></body></html>";

// The channel header of a 240 × 40 strip.
const std::string kHeaderStart =
    "<html><body bgColor=\"#ffffff\" leftMargin=\"2\" topMargin=\"2\" rightMargin=\"2\" "
    "bottomMargin=\"2\"><table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\" width=\"100%\">"
    "<tr><td height=\"36\">";
const std::string kHeaderTitle = "<b><font color=\"#6898C8\">Daily News</font></b>";
const std::string kHeaderEnd = "</td></tr></table></body></html>";
// The values are left, top, right and bottom. The header takes 4 off the height for its cell, 40 -
// 0 - 4 = 36, and 4 off the width for a logo, 240 - 0 - 4 = 236.
const ViewRect kStrip{0, 0, 240, 40};

// An absent page turns into a visible word, so a comparison fails with a readable message instead
// of dereferencing an empty optional.
std::string Narrow(const OptionalText& text) { return text ? ToNarrow(*text) : "(none)"; }

// Replaces the first occurrence only. The placeholder must be in the text: otherwise find gives
// npos and std::string::replace throws std::out_of_range.
void Replace(std::string& text, const std::string& placeholder, const std::string& value) {
  text.replace(text.find(placeholder), placeholder.size(), value);
}

class ItemPageBuilderTest : public testing::Test {
protected:
  ItemPageBuilderTest() {
    channel.ID = 7;
    channel.title = u"Daily News";
  }

  fs::path DataFolder() const { return documents.Path() / "TWChannelsData"; }

  // Gives the channel a downloaded logo; the result is the address the pages use for it.
  std::string AddLogo(std::int32_t width, std::int32_t height) {
    // The file holds just the six signature bytes and no dimensions, so the sizes expected in a
    // header can only come from these fields. The file has to exist as well, since a logo without
    // its file gives way to the title.
    channel.image.localName = u"Image7.gif";
    channel.image.width = width;
    channel.image.height = height;
    test::WriteFileBytes(DataFolder() / "Image7.gif", "GIF89a");
    return "file://" + (DataFolder() / "Image7.gif").string();
  }

  // An item with a description and everything else the test asks for.
  static FeedItem Item(const OptionalText& title = u"Storm warning") {
    // The item has no date, so pages built from it end without kPublishedRow unless the test calls
    // SetPubDate.
    FeedItem item;
    item.title = title;
    item.description = u"<p>Rain &amp; wind</p>";
    return item;
  }

  std::string ItemPage(const FeedItem& item) const {
    return Narrow(pocketPc.BuildItemPage(channel, item));
  }

  // Members are initialized in the order they are declared, and this order matters: the folder
  // exists before the variable names it, and the variable is set before the layout and the
  // builders are made. Destruction runs the other way, so the folder goes last.
  test::TempDir documents;
  test::ScopedEnv documentsVariable{"XDG_DOCUMENTS_DIR", documents.Path().string()};
  SystemVolumes volumes{std::vector<fs::path>{}};
  AppOptions options;
  StorageLayout layout{volumes, options};
  ItemPageBuilder pocketPc{layout, false};
  ItemPageBuilder smartphone{layout, true};
  Channel channel;
};

TEST_F(ItemPageBuilderTest, ItemPageFollowsTheTemplate) {
  // A field is either absent or empty in several rows, because both must lead to the same page.
  // Only the enclosure address decides about the marker in the title row; mediaKind has no say in
  // it.
  struct Case {
    const char* name;
    OptionalText encoding;
    OptionalText title;
    OptionalText enclosureUrl;
    std::int32_t mediaKind;
    bool dated;
    std::string expected;
  };
  const OptionalText enclosure = u"http://example.com/storm.mp3";
  const Case cases[] = {
      {"everything", u"windows-1251", u"Storm warning", enclosure, 1, true,
       kItemStartWithCharset + kTitleBanner + kMarkedTitleRow + kDescriptionRow + kPublishedRow +
           kPageEnd},
      {"no character set: the body follows <html>", std::nullopt, u"Storm warning", enclosure, 1,
       true,
       kItemStart + kTitleBanner + kMarkedTitleRow + kDescriptionRow + kPublishedRow + kPageEnd},
      {"empty character set", u"", u"Storm warning", enclosure, 1, true,
       kItemStart + kTitleBanner + kMarkedTitleRow + kDescriptionRow + kPublishedRow + kPageEnd},
      {"no enclosure: the title has no marker", std::nullopt, u"Storm warning", std::nullopt, 0,
       true, kItemStart + kTitleBanner + kTitleRow + kDescriptionRow + kPublishedRow + kPageEnd},
      {"empty enclosure address", std::nullopt, u"Storm warning", u"", 1, true,
       kItemStart + kTitleBanner + kTitleRow + kDescriptionRow + kPublishedRow + kPageEnd},
      {"an enclosure that is neither audio nor video is still marked", std::nullopt,
       u"Storm warning", enclosure, 0, true,
       kItemStart + kTitleBanner + kMarkedTitleRow + kDescriptionRow + kPublishedRow + kPageEnd},
      {"no title: no title row, and no marker", std::nullopt, std::nullopt, enclosure, 1, true,
       kItemStart + kTitleBanner + kDescriptionRow + kPublishedRow + kPageEnd},
      {"empty title", std::nullopt, u"", enclosure, 1, true,
       kItemStart + kTitleBanner + kDescriptionRow + kPublishedRow + kPageEnd},
      {"no date: the page ends behind the description's spacer", std::nullopt, u"Storm warning",
       std::nullopt, 0, false, kItemStart + kTitleBanner + kTitleRow + kDescriptionRow + kPageEnd},
  };
  for (const Case& c : cases) {
    channel.encoding = c.encoding;
    // A new item for each row keeps a date set by an earlier row from leaking into an undated one.
    // The channel is reused, which works because its encoding is assigned every time.
    FeedItem item = Item(c.title);
    item.enclosureUrl = c.enclosureUrl;
    item.mediaKind = c.mediaKind;
    if (c.dated) item.SetPubDate(u"Wed, 07 Mar 2007 21:05:00 GMT");
    EXPECT_EQ(ItemPage(item), c.expected) << c.name;
  }
}

// The item page gives the logo no width or height, unlike the channel header, so the 88 by 31
// passed here does not show up in the markup.
TEST_F(ItemPageBuilderTest, ItemPageShowsTheLogoInsteadOfTheChannelTitle) {
  const std::string logo = AddLogo(88, 31);
  EXPECT_EQ(ItemPage(Item()), kItemStart + "<tr><td><img src=\"" + logo +
                                  "\"><br></td></tr><tr><td height =\"8\"></td></tr>" + kTitleRow +
                                  kDescriptionRow + kPageEnd);
}

// The banner row stays, with nothing between its font tags. An item's missing title is treated
// differently: its whole row is left out.
TEST_F(ItemPageBuilderTest, AnAbsentChannelTitleIsEmpty) {
  channel.title.reset();
  EXPECT_EQ(ItemPage(Item()), kItemStart +
                                  "<tr><td height =\"8\"></td></tr><tr><td><b><font "
                                  "color=\"#6898C8\"></font></b></td></tr><tr><td height "
                                  "=\"8\"></td></tr>" +
                                  kTitleRow + kDescriptionRow + kPageEnd);
}

// Callers get std::nullopt, not an empty page, for an absent and for an empty description alike,
// so they must check the result before using it.
TEST_F(ItemPageBuilderTest, AnItemWithoutDescriptionHasNoPage) {
  FeedItem item = Item();
  item.description.reset();
  EXPECT_EQ(pocketPc.BuildItemPage(channel, item), std::nullopt);
  item.description = u"";
  EXPECT_EQ(pocketPc.BuildItemPage(channel, item), std::nullopt);
}

// Titles and the character set are escaped, including the quote that would otherwise end the
// content attribute early. The description is inserted as it came: its bare "&" and its script
// element reach the page unchanged.
TEST_F(ItemPageBuilderTest, FeedTextCannotBreakTheMarkupButTheDescriptionStaysHtml) {
  channel.title = u"Tom & Jerry <Live>";
  channel.encoding = u"utf-8\"><script>steal()</script>";
  FeedItem item = Item(u"<script>alert(\"x\")</script>");
  item.description = u"<p class=\"lead\">Keep & <b>this</b></p><script>kept()</script>";
  EXPECT_EQ(ItemPage(item),
            "<html><meta http-equiv=\"content-type\" content=\"text/html; "
            "charset=utf-8&quot;&gt;&lt;script&gt;steal()&lt;/script&gt;\">"
            "<body bgColor=\"#ffffff\" leftMargin=\"2\" topMargin=\"2\" rightMargin=\"2\" "
            "bottomMargin=\"2\"><table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\">"
            "<tr><td height =\"8\"></td></tr><tr><td><b><font color=\"#6898C8\">"
            "Tom &amp; Jerry &lt;Live&gt;</font></b></td></tr><tr><td height =\"8\"></td></tr>"
            "<tr><td><b>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;</b><br></td></tr>"
            "<tr><td height =\"4\"></td></tr>"
            "<tr><td><p class=\"lead\">Keep & <b>this</b></p><script>kept()</script></td></tr>"
            "<tr><td height =\"8\"></td></tr></table></body></html>");
}

// Feeds write references in titles; they are read once, and what they stand for is escaped like
// any other title text.
TEST_F(ItemPageBuilderTest, TitlesAreDecodedOnceThenEscaped) {
  // Decoding turns "&amp;amp;" into "&amp;", and escaping that gives "&amp;amp;" again. A second
  // decoding would leave "&", shown as "&amp;" in the page, and the search below would fail.
  // Without any decoding, "&#8217;" would come out as "&amp;#8217;".
  channel.title = u"Rock &amp; Roll Radio";
  const FeedItem item = Item(u"It&#8217;s Rock &amp; Roll &lt;live&gt; &amp;amp; more");
  const std::string page = ItemPage(item);
  EXPECT_NE(page.find("<b>It\u2019s Rock &amp; Roll &lt;live&gt; &amp;amp; more</b>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("Rock &amp; Roll Radio</font>"), std::string::npos) << page;
  const std::string header = Narrow(pocketPc.BuildChannelHeader(channel, kStrip));
  EXPECT_NE(header.find("Rock &amp; Roll Radio</font>"), std::string::npos) << header;
}

TEST_F(ItemPageBuilderTest, ALogoPathIsEscapedInItsAttribute) {
  test::TempDir home;
  const fs::path documentsFolder = home.Path() / "My \"Docs\" & <more>";
  const test::ScopedEnv variable("XDG_DOCUMENTS_DIR", documentsFolder.string());
  // Made after the variable is set, so that this layout works with the folder whose name holds
  // quotes, "&" and angle brackets; the fixture's own layout was made for the plain one.
  StorageLayout otherLayout(volumes, options);
  test::WriteFileBytes(documentsFolder / "TWChannelsData" / "Image7.gif", "GIF89a");
  channel.image.localName = u"Image7.gif";

  const std::string page =
      Narrow(ItemPageBuilder(otherLayout, false).BuildItemPage(channel, Item()));
  const std::string source = "<img src=\"file://" + home.Path().string() +
                             "/My &quot;Docs&quot; &amp; &lt;more&gt;/TWChannelsData/Image7.gif\">";
  EXPECT_NE(page.find(source), std::string::npos) << page;
}

TEST_F(ItemPageBuilderTest, TheDescriptionIsNeverCutButTheTextAroundItIs) {
  FeedItem item = Item(std::u16string(2000, u'x'));
  item.description = u"<p>" + std::u16string(20000, u'd') + u"</p>";
  item.SetPubDate(u"Wed, 07 Mar 2007 21:05:00 GMT");
  const OptionalText page = pocketPc.BuildItemPage(channel, item);
  ASSERT_TRUE(page);

  // The tail starts at the "</td>" that directly follows the description, so it covers everything
  // the page must still have after it: the spacer, the published row and the closing tags.
  const std::u16string tail =
      ToWide(kDescriptionRow.substr(kDescriptionRow.find("</td>")) + kPublishedRow + kPageEnd);
  // The 2000-character title does not fit, so the text before the description is cut to 1039
  // characters, ending inside the title. The closing tags of the title row and the opening tags of
  // the description row are lost with it, and the description, 20000 + 7 characters, begins right
  // behind an "x".
  ASSERT_EQ(page->size(), 1039 + item.description->size() + tail.size());
  EXPECT_EQ(page->substr(0, kItemStart.size()), ToWide(kItemStart));
  EXPECT_EQ(page->substr(1039 - 10, 10), std::u16string(10, u'x'));
  EXPECT_EQ(page->substr(1039, item.description->size()), *item.description);
  EXPECT_EQ(page->substr(page->size() - tail.size()), tail);
}

// A 300 by 100 logo is fitted to the width: 240 - 4 = 236, and 100 * 236 / 300 = 78.67, truncated
// to 78. The height of the strip does not limit it. With an unknown size, the cell height of 36 is
// given instead and the width is left out.
TEST_F(ItemPageBuilderTest, ChannelHeaderFollowsTheTemplate) {
  struct Case {
    const char* name;
    bool isSmartphone;
    bool hasLogo;
    std::int32_t width;
    std::int32_t height;
    std::string expected;
  };
  const Case cases[] = {
      {"Pocket PC without logo", false, false, 0, 0, kHeaderStart + kHeaderTitle + kHeaderEnd},
      {"Pocket PC: the logo has a cell right of the title", false, true, 300, 100,
       kHeaderStart + kHeaderTitle +
           "</td><td><img src=\"{logo}\" width=236 height=78 align=right >" + kHeaderEnd},
      {"Pocket PC, logo of unknown size", false, true, 0, 0,
       kHeaderStart + kHeaderTitle + "</td><td><img src=\"{logo}\" height=36 align=right >" +
           kHeaderEnd},
      {"Smartphone: the logo alone, left-aligned", true, true, 300, 100,
       kHeaderStart + "<img src=\"{logo}\" width=236 height=78 align=left >" + kHeaderEnd},
      {"Smartphone without logo shows the title", true, false, 0, 0,
       kHeaderStart + kHeaderTitle + kHeaderEnd},
  };
  for (const Case& c : cases) {
    // Clears the logo of the previous row. Its file stays on disk, but without a local name the
    // channel no longer refers to it.
    channel.image = {};
    std::string expected = c.expected;
    // The address depends on the temporary folder, so the table holds "{logo}" until AddLogo has
    // set up the channel and returned the real one.
    if (c.hasLogo) Replace(expected, "{logo}", AddLogo(c.width, c.height));
    const ItemPageBuilder& builder = c.isSmartphone ? smartphone : pocketPc;
    EXPECT_EQ(Narrow(builder.BuildChannelHeader(channel, kStrip)), expected) << c.name;
  }
}

TEST_F(ItemPageBuilderTest, ChannelHeaderCarriesTheCharsetAndTheViewsHeight) {
  channel.encoding = u"windows-1251";
  // The top edge counts too: 70 - 20 - 4 = 46.
  EXPECT_EQ(Narrow(pocketPc.BuildChannelHeader(channel, {0, 20, 240, 70})),
            "<html><meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\">"
            "<body bgColor=\"#ffffff\" leftMargin=\"2\" topMargin=\"2\" rightMargin=\"2\" "
            "bottomMargin=\"2\"><table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\" "
            "width=\"100%\"><tr><td height=\"46\">" +
                kHeaderTitle + kHeaderEnd);
}

TEST_F(ItemPageBuilderTest, AnEmptyHeaderViewLeavesTheLogoUnscaled) {
  const std::string logo = AddLogo(300, 100);
  // An empty rectangle makes the cell height 0 - 4 = -4, which is written as it is. The logo keeps
  // its own 300 by 100 instead of being scaled to a negative width.
  const std::string header = Narrow(pocketPc.BuildChannelHeader(channel, {}));
  EXPECT_NE(header.find("<td height=\"-4\">"), std::string::npos) << header;
  EXPECT_NE(header.find("<img src=\"" + logo + "\" width=300 height=100 align=right >"),
            std::string::npos)
      << header;
}

TEST_F(ItemPageBuilderTest, ALongChannelTitleIsCutSoThatTheHeaderStaysWithinItsLimit) {
  channel.title = std::u16string(600, u't');
  const OptionalText header = pocketPc.BuildChannelHeader(channel, kStrip);
  ASSERT_TRUE(header);
  // The header as a whole is held to 519 characters, and the cut falls at its end. The closing
  // tags are therefore lost, whereas an item page keeps its tail whatever the length of the title.
  EXPECT_EQ(header->size(), 519u);
  EXPECT_EQ(header->substr(0, kHeaderStart.size()), ToWide(kHeaderStart));
  EXPECT_EQ(header->find(u"</html>"), std::u16string::npos);
}

TEST_F(ItemPageBuilderTest, WithoutItsFileTheLogoFallsBackToTheTitle) {
  // A name that makes the logo's full path exactly this long.
  const auto nameForPathOf = [&](std::size_t length) {
    // With a folderLength of 40, the name grows from 9 to 209 to 409 characters, and 519 - 40 -
    // 409 = 70 letters "b" complete it. Splitting it into parts of at most 200 characters keeps
    // each below the 255 bytes that file systems commonly allow for one name. The folder and
    // "Channel7/" together must be shorter than the requested length, or the unsigned subtraction
    // wraps around.
    std::u16string name = u"Channel7/";
    const std::size_t folderLength = DataFolder().string().size() + 1;
    while (folderLength + name.size() + 200 < length) name += std::u16string(199, u'a') + u"/";
    name += std::u16string(length - folderLength - name.size(), u'b');
    test::WriteFileBytes(DataFolder() / ToNarrow(name), "GIF89a");
    return name;
  };
  struct Case {
    const char* name;
    OptionalText localName;
    bool shown;
  };
  // The files for both long names are really written, so the row of 520 characters falls back
  // because of its length alone.
  const Case cases[] = {
      {"no local name", std::nullopt, false},
      {"an empty local name", u"", false},
      {"the file is missing", u"Image99.gif", false},
      {"a full path of 519 characters", nameForPathOf(519), true},
      {"a longer full path", nameForPathOf(520), false},
  };
  for (const Case& c : cases) {
    channel.image = {std::nullopt, c.localName, 300, 100};
    const std::string header = Narrow(pocketPc.BuildChannelHeader(channel, kStrip));
    const std::string page = ItemPage(Item());
    // On this builder the header shows the title even beside a logo, so the image tag is what
    // tells the two outcomes apart. In the item page the logo replaces the banner, so there the
    // missing banner tells it.
    EXPECT_EQ(header.find("<img") != std::string::npos, c.shown) << c.name << "\n" << header;
    EXPECT_EQ(page.find(kTitleBanner) == std::string::npos, c.shown) << c.name << "\n" << page;
  }
}

TEST_F(ItemPageBuilderTest, PodcastMarkerTellsTheKindAndWhetherTheFileIsThere) {
  struct Case {
    const char* name;
    OptionalText enclosureUrl;
    std::int32_t mediaKind;
    // The enclosure whose file is in the data folder, or none.
    const char16_t* downloaded;
    int expected;
  };
  const Case cases[] = {
      {"no enclosure", std::nullopt, 1, nullptr, kNewsPageBitmap},
      {"empty enclosure address", u"", 1, nullptr, kNewsPageBitmap},
      {"neither audio nor video, even when downloaded", u"http://example.com/a.pdf", 0,
       u"http://example.com/a.pdf", kNewsPageBitmap},
      {"audio, downloaded", u"http://example.com/a.mp3", 1, u"http://example.com/a.mp3",
       kAudioDownloadedBitmap},
      {"audio without extension, downloaded", u"http://example.com/ep?id=1", 1,
       u"http://example.com/ep?id=1", kAudioDownloadedBitmap},
      {"audio, not downloaded", u"http://example.com/a.mp3", 1, nullptr, kAudioNotDownloadedBitmap},
      {"audio, another address's file", u"http://example.com/a.mp3", 1, u"http://example.com/b.mp3",
       kAudioNotDownloadedBitmap},
      {"video, downloaded", u"http://example.com/v.mp4", 2, u"http://example.com/v.mp4",
       kVideoDownloadedBitmap},
      {"video, not downloaded", u"http://example.com/v.mp4", 2, nullptr, kVideoNotDownloadedBitmap},
  };
  for (const Case& c : cases) {
    // A new folder for each row, so that a file written for an earlier row cannot make a later
    // podcast look downloaded.
    test::TempDir scratch;
    const test::ScopedEnv variable("XDG_DOCUMENTS_DIR", scratch.Path().string());
    StorageLayout freshLayout(volumes, options);
    const ItemPageBuilder builder(freshLayout, false);
    Channel podcasts;
    podcasts.ID = 7;
    // A blank item goes in first, so the item under test is not the first one of its channel.
    podcasts.AppendItem(std::make_unique<FeedItem>());
    auto owned = std::make_unique<FeedItem>(Item());
    // The pointer is taken before ownership moves to the channel. Moving a unique_ptr leaves the
    // object where it is, so the pointer holds while the channel keeps the item.
    FeedItem* item = owned.get();
    podcasts.AppendItem(std::move(owned));
    item->enclosureUrl = c.enclosureUrl;
    item->mediaKind = c.mediaKind;
    if (c.downloaded) {
      // The 7 has to match podcasts.ID. The name is made from the address as well, which is why
      // the file of b.mp3 does not count for a.mp3.
      const std::u16string name = PodcastFileName(7, c.downloaded, c.mediaKind);
      test::WriteFileBytes(scratch.Path() / "TWChannelsData" / ToNarrow(name), "ID3");
    }
    EXPECT_EQ(builder.PodcastMarkerBitmap(&podcasts, item), c.expected) << c.name;
  }
}

// The item has an audio enclosure, so only the null channel or the null item can be what leads to
// the news page.
TEST_F(ItemPageBuilderTest, PodcastMarkerOfNothingShownIsTheNewsPage) {
  FeedItem item = Item();
  item.enclosureUrl = u"http://example.com/a.mp3";
  item.mediaKind = 1;
  EXPECT_EQ(pocketPc.PodcastMarkerBitmap(nullptr, &item), kNewsPageBitmap);
  EXPECT_EQ(pocketPc.PodcastMarkerBitmap(&channel, nullptr), kNewsPageBitmap);
}

TEST(PodcastMarkerSource, IsTheMarkerNameInAnyLetterCase) {
  EXPECT_TRUE(IsPodcastMarkerSource(u"tw_podcast_image"));
  EXPECT_TRUE(IsPodcastMarkerSource(u"TW_Podcast_Image"));
  EXPECT_FALSE(IsPodcastMarkerSource(u"tw_logo.bmp"));
  EXPECT_FALSE(IsPodcastMarkerSource(u"file:///tw_podcast_image"));
}

}  // namespace
}  // namespace tw
