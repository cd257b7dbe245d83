/*
 * Checks ItemLink on single elements of the fixtures that the feed reader's tests use, expecting
 * the same links as there. Each row loads a file, walks its item or entry elements in order and
 * collects one link for each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemLink.h"
#include "TempDir.h"
#include "XmlDocument.h"

namespace tw {
namespace {

// The links of the item elements the write-back visits, which are those the reader gives the
// items of the same elements.
TEST(ItemLink, IsTheLinkTheReaderGivesTheElementsItem) {
  struct Case {
    const char* fixture;
    FeedKind kind;
    std::vector<OptionalText> links;
  };
  // The last row reads an RSS 2 file as Unknown and gets no link, although the same element has
  // one under Rss2: the kind passed in decides, not the document.
  const Case cases[] = {
      {"rss2/main_paths.xml",
       FeedKind::Rss2,
       {u"http://news.example.com/tides", u"http://news.example.com/case", std::nullopt}},
      {"rss2/two_links_keeps_second.xml", FeedKind::Rss2, {u"http://news.example.com/new"}},
      {"rss1/channel_image_three_items.xml",
       FeedKind::Rss1,
       {u"http://news.example.com/1", u"http://news.example.com/2", u"http://news.example.com/3"}},
      {"atom/link_types.xml",
       FeedKind::Atom,
       {u"http://news.example.com/entry.html", u"http://news.example.com/entry.xhtml"}},
      {"atom/link_without_type.xml",
       FeedKind::Atom,
       {u"http://news.example.com/common", u"http://news.example.com/bare"}},
      {"atom/first_page_link_wins.xml", FeedKind::Atom, {u"http://news.example.com/first"}},
      {"atom/summary_without_content.xml",
       FeedKind::Atom,
       {std::nullopt, std::nullopt, std::nullopt}},
      {"rss2/two_links_keeps_second.xml", FeedKind::Unknown, {std::nullopt}},
  };
  for (const Case& c : cases) {
    XmlDocument document;
    ASSERT_TRUE(document.LoadFile(test::DataFile(std::string("feeds/") + c.fixture)));
    XmlNodeList elements =
        document.ElementsByTagName(c.kind == FeedKind::Atom ? u"entry" : u"item");
    std::vector<OptionalText> links;
    // ListNext advances the list itself and gives an empty node at the end.
    for (XmlNode element = document.ListNext(elements); element;
         element = document.ListNext(elements)) {
      // An absent link is stored too, so the lists also compare the number of elements.
      links.push_back(ItemLink(document, element, c.kind));
    }
    EXPECT_EQ(links, c.links) << c.fixture;
  }
}

}  // namespace
}  // namespace tw
