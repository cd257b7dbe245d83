/*
 * Loads small RSS 2, RSS 1 and Atom documents and checks what ReadFeed makes of them. Each goes
 * from a file into an XmlDocument, and ReadFeed then returns the dialect it recognised and fills a
 * FeedContent that the caller owns. Items are compared as printed lines, so a table row shows at
 * once which fields were read and which were left out. ReadFeed writes into the content it is
 * given, so a test can fill that content beforehand and see what a feed replaces and what it
 * leaves alone. Long texts and addresses are checked against the string itself, since there the
 * risk is a cut.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FeedReader.h"
#include "TempDir.h"
#include "XmlDocument.h"

namespace tw {
namespace {

struct Read {
  FeedKind kind = FeedKind::Unknown;
  FeedContent content;
};

// The content is taken by value, filled in place by ReadFeed and moved out, so a caller can pass
// in what a channel already held; without it the read starts from an empty FeedContent. A load
// that fails is reported with EXPECT_TRUE, because the ASSERT macros work only in functions that
// return void. The read therefore goes on after a failure, and later mismatches for the same
// fixture may only follow from it.
Read ReadFixture(const std::string& name, FeedContent content = {}) {
  XmlDocument document;
  EXPECT_TRUE(document.LoadFile(test::DataFile("feeds/" + name))) << name;
  const FeedKind kind = ReadFeed(document, content);
  return {kind, std::move(content)};
}

// One line per item with the fields that are set, each value in brackets so that white space
// and empty values show.
std::string Dump(const FeedItem& item) {
  std::string line;
  const auto add = [&line](const char* name, const OptionalText& value) {
    // An absent value prints nothing, while one that is present but empty prints as name=[]. That
    // is how the tables tell "description=[]" from an item without a description. The space goes
    // in only after an earlier field, so a line that starts with the title has none in front.
    if (value) line += std::string(line.empty() ? "" : " ") + name + "=[" + ToNarrow(*value) + "]";
  };
  add("title", item.title);
  add("link", item.link);
  // A date that could not be read is not valid and leaves no trace in the line: the
  // unreadable_pubdate.xml row expects just "title=[Someday]".
  if (item.pubDate.IsValid()) add("date", item.pubDate.FormatRfc822Wide());
  add("description", item.description);
  add("enclosure", item.enclosureUrl);
  // Zero stands for no media kind and is left out, as in the "pdf" row, where an enclosure is
  // printed without one.
  if (item.mediaKind != 0) line += " media=" + std::to_string(item.mediaKind);
  if (item.read) line += " read";
  // An empty list prints nothing, so "images=[]" in a table means a list holding one empty name,
  // not a list without names.
  if (!item.embeddedImages.empty()) {
    line += " images=";
    for (const std::u16string& name : item.embeddedImages) line += "[" + ToNarrow(name) + "]";
  }
  return line;
}

// One line for each item in the order of the content, so comparing the result checks the number
// and order of items as well as their fields. A feed without items gives an empty vector, written
// {} in the tables.
std::vector<std::string> Dump(const FeedContent& content) {
  std::vector<std::string> lines;
  for (const auto& item : content.items) lines.push_back(Dump(*item));
  return lines;
}

TEST(ReadFeed, ReadsTheItemsOfEachDialect) {
  struct Case {
    const char* fixture;
    FeedKind kind;
    std::vector<std::string> items;
  };
  // The kind and the items are separate claims: a feed can be recognised and still give no items,
  // as element_before_channel.xml does, while a root that is not recognised gives Unknown and no
  // items. Many titles say which rule their item is there for, so a failing line explains itself.
  const Case cases[] = {
      {"rss2/main_paths.xml",
       FeedKind::Rss2,
       {"title=[Tide tables] link=[http://news.example.com/tides] date=[Wed, 7 Mar 2007 10:00:00 "
        "GMT] description=[<p>High water at <b>noon</b></p>] "
        "enclosure=[http://news.example.com/tides.mp3] media=1 read images=[a.jpg][b.jpg]",
        "title=[Names in any case] link=[http://news.example.com/case] date=[Wed, 7 Mar 2007 "
        "11:30:00 GMT] description=[Escaped <i>markup</i> arrives as HTML]",
        "title=[No link, no annotation] description=[Plain] images=[]"}},
      {"rss2/two_links_keeps_second.xml",
       FeedKind::Rss2,
       {"title=[Moved] link=[http://news.example.com/new]"}},
      {"rss2/element_before_channel.xml", FeedKind::Rss2, {}},
      {"rss2/comment_before_channel.xml",
       FeedKind::Rss2,
       {"title=[Read] link=[http://news.example.com/1]"}},
      {"rss2/items_outside_channel.xml",
       FeedKind::Rss2,
       {"title=[Inside] link=[http://news.example.com/in]"}},
      {"rss2/unreadable_pubdate.xml", FeedKind::Rss2, {"title=[Someday]"}},
      {"rss2/enclosure_media_kinds.xml",
       FeedKind::Rss2,
       {"title=[audio] enclosure=[http://e.example.com/a.mp3] media=1",
        "title=[video] enclosure=[http://e.example.com/v.mp4] media=2",
        "title=[pdf] enclosure=[http://e.example.com/d.pdf]",
        "title=[untyped second] enclosure=[http://e.example.com/b] media=1"}},
      {"rss2/description_of_elements.xml", FeedKind::Rss2, {"title=[Unescaped] description=[]"}},
      {"windows1251.xml",
       FeedKind::Rss2,
       {"title=[Новости порта] link=[http://news.example.com/порт]"}},

      {"rss1/channel_image_three_items.xml",
       FeedKind::Rss1,
       {"title=[First] link=[http://news.example.com/1] date=[Thu, 8 Mar 2007 08:15:00 GMT] read",
        "title=[Second] link=[http://news.example.com/2] description=[Body & soul]",
        "title=[Third] link=[http://news.example.com/3] "
        "enclosure=[http://news.example.com/3.mp4] media=2"}},
      {"rss1/dc_date_only.xml",
       FeedKind::Rss1,
       {"title=[dc:date only] date=[Thu, 8 Mar 2007 08:15:00 GMT]",
        "title=[pubDate wins wherever it stands] date=[Fri, 9 Mar 2007 12:00:00 GMT]",
        "title=[an unreadable pubDate is still a pubDate]"}},
      {"rss1/item_inside_channel.xml",
       FeedKind::Rss1,
       {"title=[Sibling] link=[http://news.example.com/sibling]"}},
      {"rss1/root_case_differs.xml", FeedKind::Rss1, {"title=[Read all the same]"}},
      {"rss1/root_without_prefix.xml", FeedKind::Unknown, {}},

      {"atom/main_paths.xml",
       FeedKind::Atom,
       {"title=[Tide tables] link=[http://news.example.com/tides] date=[Wed, 7 Mar 2007 15:00:00 "
        "GMT] description=[<p>High water at noon</p>] "
        "enclosure=[http://news.example.com/tides.mp3] media=1 read images=[x.png]",
        "title=[Second] link=[http://news.example.com/second] date=[Thu, 8 Mar 2007 00:00:00 GMT] "
        "description=[<em>CDATA</em> arrives as HTML]"}},
      {"atom/link_types.xml",
       FeedKind::Atom,
       {"title=[Feed link first] link=[http://news.example.com/entry.html]",
        "title=[XHTML page] link=[http://news.example.com/entry.xhtml]"}},
      {"atom/link_without_type.xml",
       FeedKind::Atom,
       {"title=[The common form] link=[http://news.example.com/common]",
        "title=[No rel either] link=[http://news.example.com/bare]"}},
      {"atom/first_page_link_wins.xml",
       FeedKind::Atom,
       {"title=[Other relations are passed over] link=[http://news.example.com/first] "
        "enclosure=[http://news.example.com/audio.mp3]"}},
      {"atom/summary_without_content.xml",
       FeedKind::Atom,
       {"title=[summary only] description=[Short]", "title=[summary first] description=[Long]",
        "title=[content first] description=[Long]"}},
      {"atom/published_only.xml",
       FeedKind::Atom,
       {"title=[published only] date=[Wed, 7 Mar 2007 10:00:00 GMT]",
        "title=[updated wins] date=[Fri, 9 Mar 2007 08:00:00 GMT]"}},
      {"atom/prefixed_entries.xml", FeedKind::Atom, {}},
      {"atom/xhtml_variants.xml",
       FeedKind::Atom,
       {"title=[prefixed div] description=[<p>Tide</p>]",
        "title=[no div] description=[<p xmlns=\"http://www.w3.org/1999/xhtml\">Tide</p>]",
        "title=[xhtml summary] description=[<b>Short</b>]",
        "title=[html content] description=[<b>Escaped</b>]"}},

      {"html_root.xml", FeedKind::Unknown, {}},

      // What publishers write beyond the three dialects' own elements.
      {"rss2/content_encoded.xml",
       FeedKind::Rss2,
       {"title=[content only] description=[<p>The <b>whole</b> story</p>]",
        "title=[description wins wherever it stands] description=[The summary]",
        "title=[any prefix of the namespace] description=[<p>Escaped story</p>]",
        "title=[another namespace is not content]"}},
      {"atom/enclosure_links.xml",
       FeedKind::Atom,
       {"title=[Atom podcast] link=[http://news.example.com/episode1] "
        "enclosure=[http://news.example.com/episode1.mp3] media=1",
        "title=[first enclosure wins] enclosure=[http://news.example.com/first.mp4] media=2",
        "title=[an enclosure without an address is passed over] "
        "enclosure=[http://news.example.com/untyped]"}},
      {"rss2/permalink_guid.xml",
       FeedKind::Rss2,
       {"title=[permalink by default] link=[http://news.example.com/2007/03/07/tides]",
        "title=[permalink said so] link=[https://news.example.com/secure]",
        "title=[not a permalink]", "title=[not an address]",
        "title=[the link wins] link=[http://news.example.com/link]",
        "title=[an empty link is no link] link=[http://news.example.com/instead]"}},
      {"atom/text_constructs.xml",
       FeedKind::Atom,
       {"title=[Tide & wind] description=[Plain text shows the &lt;blink&gt; tag &amp; "
        "&quot;quotes&quot;]",
        "title=[plain summary] description=[1 &lt; 2]",
        "title=[html content stays HTML] description=[<b>bold</b>]"}},
      {"atom/xhtml_prefixed_elements.xml",
       FeedKind::Atom,
       {"title=[prefix declared on the feed] description=[<p>Tide <a "
        "href=\"http://news.example.com/t\">tables</a></p><br/>]",
        "title=[prefix declared inside] description=[<p>Wind</p>]",
        "title=[other vocabularies keep their prefix] description=[<m:math "
        "xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi>x</m:mi></m:math>]"}},
      {"rss2/dc_date_without_pubdate.xml",
       FeedKind::Rss2,
       {"title=[dc:date only] date=[Thu, 8 Mar 2007 08:15:00 GMT]",
        "title=[pubDate wins wherever it stands] date=[Fri, 9 Mar 2007 12:00:00 GMT]"}},
      {"atom/w3c_date_forms.xml",
       FeedKind::Atom,
       {"title=[date without a time] date=[Wed, 31 Dec 2003 00:00:00 GMT]",
        "title=[space instead of T] date=[Thu, 8 Jul 2004 23:56:58 GMT]",
        "title=[space instead of T, with a zone] date=[Fri, 9 Jul 2004 04:56:58 GMT]"}},
      {"rss2/zone_offset_with_colon.xml",
       FeedKind::Rss2,
       {"title=[half-hour zone] date=[Wed, 7 Mar 2007 04:30:00 GMT]",
        "title=[one minute past the hour] date=[Wed, 7 Mar 2007 23:41:00 GMT]"}},
  };
  // Only EXPECT checks are used here, so one failing fixture does not hide the results of those
  // after it.
  for (const Case& c : cases) {
    const Read read = ReadFixture(c.fixture);
    EXPECT_EQ(read.kind, c.kind) << c.fixture;
    EXPECT_EQ(Dump(read.content), c.items) << c.fixture;
  }
}

TEST(ReadFeed, TakesTheChannelsPictureAndEncodingOnlyWhereTheFeedGivesThem) {
  // What the channel holds before the read. A row that expects these same values shows that the
  // feed did not touch them.
  FeedContent channel;
  // The picture's file name stays Image7.png in every row, even where the feed gives another
  // address: reading replaces the address and, as with 88 by 31 in rss2/main_paths.xml, the size,
  // but not the name of the stored file.
  channel.image = {u"http://old.example.com/old.png", u"Image7.png", 16, 16};
  channel.encoding = u"utf-8";
  struct Case {
    const char* fixture;
    ChannelImage image;
    // True in just those rows where the address differs from the old one, so it tells a picture
    // named by the feed from one carried over.
    bool imageUrlRead;
    OptionalText encoding;
  };
  const Case cases[] = {
      {"rss2/main_paths.xml",
       {u"http://news.example.com/logo.gif", u"Image7.png", 88, 31},
       true,
       u"utf-8"},
      {"rss2/language_ru_overrides_declaration.xml", channel.image, false, u"windows-1251"},
      {"rss1/channel_image_three_items.xml",
       {u"http://news.example.com/logo.png", u"Image7.png", 16, 16},
       true,
       u"utf-8"},
      {"rss1/language_not_taken.xml", channel.image, false, u"utf-8"},
      {"atom/main_paths.xml",
       {u"http://news.example.com/favicon.ico", u"Image7.png", 16, 16},
       true,
       u"utf-8"},
      {"atom/link_types.xml", channel.image, false, u"utf-8"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, because it is moved into ReadFixture and a picture read from one
    // feed must not carry over into the next.
    FeedContent prefilled;
    prefilled.image = channel.image;
    prefilled.encoding = channel.encoding;
    const Read read = ReadFixture(c.fixture, std::move(prefilled));
    EXPECT_EQ(read.content.image, c.image) << c.fixture;
    EXPECT_EQ(read.content.imageUrlRead, c.imageUrlRead) << c.fixture;
    EXPECT_EQ(read.content.encoding, c.encoding) << c.fixture;
  }
}

// The feed's own title names a channel that has none yet: the first title that is not blank, its
// white space around it dropped.
TEST(ReadFeed, TakesTheFeedsOwnTitle) {
  // std::nullopt means that no title was set at all, which differs from an empty title.
  const std::pair<const char*, OptionalText> cases[] = {
      {"rss2/main_paths.xml", u"Harbour News"},
      {"rss2/padded_title.xml", u"Rock & Roll Weekly"},
      {"rss2/language_ru_overrides_declaration.xml", std::nullopt},
      {"rss1/channel_image_three_items.xml", u"Harbour News"},
      {"atom/main_paths.xml", u"Harbour News"},
  };
  for (const auto& [fixture, title] : cases) {
    EXPECT_EQ(ReadFixture(fixture).content.title, title) << fixture;
  }
}

TEST(ReadFeed, KeepsWholeArticlesAndLongAddresses) {
  // Eight characters repeated 70 times make 560, and "sig=" brings the signature to 564. The
  // fixtures hold the same signature, so a change here needs the same change in both of them.
  const std::string signature = "sig=" + [] {
    std::string repeated;
    for (int i = 0; i < 70; ++i) repeated += "A1b2C3d4";
    return repeated;
  }();
  const std::u16string enclosure =
      ToWide("https://cdn.example.com/episodes/42.mp3?expires=1710000000&" + signature);

  const Read article = ReadFixture("rss2/full_text_article.xml");
  // Stops the test unless there is exactly one item, since the next line takes items[0].
  ASSERT_EQ(article.content.items.size(), 1u);
  const OptionalText& text = article.content.items[0]->description;
  ASSERT_TRUE(text);
  // Makes sure that the article is longer than XmlDocument's own text limit; with a shorter one
  // the checks of its start and end would pass even if that limit cut descriptions.
  EXPECT_GT(text->size(), XmlDocument::kTextLimit);
  EXPECT_TRUE(text->starts_with(u"<h1>Harbour report</h1>"));
  EXPECT_TRUE(
      text->ends_with(u"<p>Paragraph 140 of the harbour report: the tide, the wind and the "
                      u"boats in port.</p>\n<p class=\"end\">The end.</p>"));

  const Read rss = ReadFixture("rss2/signed_enclosure_url.xml");
  ASSERT_EQ(rss.content.items.size(), 1u);
  EXPECT_EQ(rss.content.items[0]->enclosureUrl, enclosure);

  // Here both the page link and the enclosure are long, and each must arrive whole.
  const Read atom = ReadFixture("atom/signed_link_href.xml");
  ASSERT_EQ(atom.content.items.size(), 1u);
  EXPECT_EQ(atom.content.items[0]->link,
            ToWide("https://news.example.com/track?to=%2Fstory%2F7&" + signature));
  EXPECT_EQ(atom.content.items[0]->enclosureUrl, enclosure);
}

// The bound that guards memory cuts a text that never ends, but never inside a tag: what the page
// puts after the text would become part of the tag.
TEST(ReadFeed, ATextBeyondTheBoundIsCutBeforeATagItWouldSplit) {
  // Leaves room for three more characters below the bound. "<a href=..." would be split after "<a
  // ", so the whole tag is dropped and the lead alone remains; "<b>" is exactly three characters,
  // ends at the bound and is kept, while "bold</b>" after it is cut.
  const std::string lead(kDescriptionLimit - 3, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::u16string kept;
  };
  const std::vector<Case> cases = {
      {"tag across the bound", lead + "<a href=\"http://x/\">more</a>", ToWide(lead)},
      {"tag before the bound", lead + "<b>bold</b>", ToWide(lead + "<b>")},
  };
  for (const Case& c : cases) {
    test::TempDir folder;
    // CDATA makes the tags part of the text. Without it they would be child elements, and a
    // description made of elements is read as empty, as the description_of_elements.xml row
    // expects.
    test::WriteFileBytes(folder / "feed.xml", "<rss><channel><item><description><![CDATA[" +
                                                  c.text +
                                                  "]]></description></item></channel></rss>");
    XmlDocument document;
    ASSERT_TRUE(document.LoadFile(folder / "feed.xml")) << c.name;
    FeedContent content;
    ReadFeed(document, content);
    ASSERT_EQ(content.items.size(), 1u) << c.name;
    EXPECT_EQ(content.items[0]->description, c.kept) << c.name;
  }
}

// The div itself is not part of the result, and the link inside it carries no namespace
// declaration. The ampersand stays written as &amp; because the description is markup, not plain
// text.
TEST(ReadFeed, XhtmlContentGivesTheMarkupInsideItsDiv) {
  const Read read = ReadFixture("atom/xhtml_content.xml");
  ASSERT_EQ(read.content.items.size(), 1u);
  EXPECT_EQ(read.content.items[0]->description,
            u"Tide at <a href=\"http://news.example.com/t\">noon</a> &amp; dusk");
}

}  // namespace
}  // namespace tw
