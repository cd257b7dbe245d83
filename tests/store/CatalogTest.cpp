// The built-in catalog that the add-channel wizard offers, read as the wizard reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ChannelsFile.h"
#include "Resources.h"
#include "TempDir.h"

namespace tw {
namespace {

// A resource that cannot be read becomes an empty text, so the tests fail on their counts.
std::string Catalog() { return ToNarrow(ReadResourceText(121, 1017).value_or(u"")); }

// Loads the catalog anew for each test. The checks are in SetUp and not in a constructor because
// ASSERT macros need a function that returns void, and a fatal failure here skips the test body.
class CatalogTest : public testing::Test {
protected:
  void SetUp() override {
    XmlDocument document;
    ASSERT_TRUE(document.LoadText(ToWide(Catalog())));
    ASSERT_TRUE(ReadChannelsFile(document, categories, store, passwords));
  }

  test::TempDir keys;
  // Needs the folder above it, so keys must be declared first.
  PasswordProtector passwords{keys.Path()};
  ChannelStore store;
  CategoryList categories;
};

TEST_F(CatalogTest, ItHoldsTheNineCategoriesWithTheirCounts) {
  // The order is compared too. The counts add up to 63, the number the text test below expects.
  const std::vector<std::pair<std::u16string, std::size_t>> expected = {
      {u"News", 13},   {u"Entertainment", 6}, {u"Podcasts", 2},
      {u"Sports", 16}, {u"Business", 5},      {u"Computers", 5},
      {u"Health", 5},  {u"Travel", 2},        {u"Science / Technology", 9},
  };
  std::vector<std::pair<std::u16string, std::size_t>> found;
  for (const auto& category : categories) {
    found.emplace_back(category->Name().value_or(u"(none)"), category->ChannelCount());
  }
  EXPECT_EQ(found, expected);
}

TEST_F(CatalogTest, EveryChannelHasATitleAndItsOwnWebAddress) {
  // Scheme, a dotted host name, then an optional path and query of URL characters.
  static const std::regex webAddress(
      R"(https?://[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+)"
      R"((/[A-Za-z0-9._~%!$&'()*+,;=:@/-]*)?(\?[A-Za-z0-9._~%!$&'()*+,;=:@/?-]*)?)");
  // Holds addresses from all categories, so a channel listed in two categories is also reported.
  std::set<std::u16string> seen;
  for (const auto& category : categories) {
    for (const auto& channel : category->Channels()) {
      // Stops the test before an absent title or address is dereferenced below.
      ASSERT_TRUE(channel->title && channel->xmlUrl);
      const std::string url = ToNarrow(*channel->xmlUrl);
      EXPECT_FALSE(channel->title->empty()) << url;
      // The whole address has to match, so a host without a dot, a port or a fragment fails.
      EXPECT_TRUE(std::regex_match(url, webAddress)) << url;
      EXPECT_TRUE(seen.insert(*channel->xmlUrl).second) << "twice: " << url;
      // Nothing but title and address: no ID of its own to collide with the store's.
      EXPECT_EQ(channel->ID, 0) << url;
    }
  }
}

TEST_F(CatalogTest, ItIsPlainTextWithCrLfLinesTabIndentationAndAnEmptyHead) {
  const std::string catalog = Catalog();
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass the
  // comparison.
  EXPECT_TRUE(std::all_of(catalog.begin(), catalog.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  std::size_t lineEnds = 0;
  for (std::size_t at = catalog.find("\r\n"); at != std::string::npos;
       at = catalog.find("\r\n", at + 2)) {
    ++lineEnds;
  }
  EXPECT_GT(lineEnds, 63u);
  // Equal counts of pairs, line feeds and carriage returns prove that neither character occurs
  // alone.
  EXPECT_EQ(std::count(catalog.begin(), catalog.end(), '\n'), lineEnds);
  EXPECT_EQ(std::count(catalog.begin(), catalog.end(), '\r'), lineEnds);
  EXPECT_EQ(catalog.find("\n "), std::string::npos);
  EXPECT_NE(catalog.find("\n\t\t\t<outline text="), std::string::npos);
  EXPECT_NE(catalog.find("<head></head>"), std::string::npos);
  // Channel outlines carry "text" and "xmlUrl" only.
  static const std::regex channelOutline(
      R"re(<outline ([A-Za-z]+)="[^"]*" ([A-Za-z]+)="[^"]*"/>)re");
  int channels = 0;
  // Only self-closing outlines with exactly two attributes match, so a channel with a third
  // attribute would lower the count below 63.
  for (auto it = std::sregex_iterator(catalog.begin(), catalog.end(), channelOutline);
       it != std::sregex_iterator(); ++it, ++channels) {
    EXPECT_EQ((*it)[1], "text");
    EXPECT_EQ((*it)[2], "xmlUrl");
  }
  EXPECT_EQ(channels, 63);
}

}  // namespace
}  // namespace tw
