/*
 * Loads RSS 2, RSS 1 and Atom fixtures, runs ReadFeed on each and compares the links of the
 * resulting items with the expected list. The feed kind that ReadFeed returns is checked along the
 * way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FeedReader.h"
#include "TempDir.h"
#include "XmlDocument.h"

namespace tw {
namespace {

// Of the elements that may give an item its link, the one each dialect's reader takes.
TEST(ItemLink, EachItemHasTheLinkItsDialectGivesIt) {
  struct Case {
    const char* fixture;
    FeedKind kind;
    std::vector<OptionalText> links;
  };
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
  };
  for (const Case& c : cases) {
    XmlDocument document;
    // A fixture that does not load ends the whole test, since there would be nothing to read; the
    // later checks only record a failure and go on.
    ASSERT_TRUE(document.LoadFile(test::DataFile(std::string("feeds/") + c.fixture)));
    FeedContent content;
    EXPECT_EQ(ReadFeed(document, content), c.kind) << c.fixture;
    std::vector<OptionalText> links;
    // An item without a link adds nullopt, so the comparison also covers the number of items and
    // their order.
    for (const auto& item : content.items) links.push_back(item->link);
    EXPECT_EQ(links, c.links) << c.fixture;
  }
}

}  // namespace
}  // namespace tw
