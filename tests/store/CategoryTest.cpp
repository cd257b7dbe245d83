/*
 * Checks the in-memory category: an optional name compared without regard to letter case, and an
 * ordered list of shared channels. The name tests set empty and absent texts against real ones,
 * since both count as having no name. The list tests append, remove and look up channels, and show
 * that a null channel, a position past the end and an absent address are taken without effect.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Category.h"

namespace tw {
namespace {

std::shared_ptr<Channel> ChannelWithUrl(const OptionalText& url) {
  auto channel = std::make_shared<Channel>();
  channel->xmlUrl = url;
  return channel;
}

TEST(Category, AnEmptyNameIsNoName) {
  Category category(u"News");
  EXPECT_EQ(category.Name(), u"News");
  category.SetName(u"");
  EXPECT_EQ(category.Name(), std::nullopt);
  category.SetName(u"Sport");
  category.SetName(std::nullopt);
  EXPECT_EQ(category.Name(), std::nullopt);
}

TEST(Category, NameTestsIgnoreLetterCase) {
  struct Case {
    OptionalText name;
    OptionalText other;
    bool sameName;
    bool hasName;
  };
  // The accented pair shows that the comparison folds letters beyond ASCII as well.
  const Case cases[] = {
      {u"News", u"NEWS", true, true},
      {u"Économie", u"éCONOMIE", true, true},
      {u"News", u"Sport", false, false},
      {u"News", std::nullopt, false, false},
      {std::nullopt, u"News", false, false},
      // Two unnamed categories have the same name, but an absent text names nothing.
      {std::nullopt, std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    const Category category(c.name);
    EXPECT_EQ(category.SameName(Category(c.other)), c.sameName);
    EXPECT_EQ(category.HasName(c.other), c.hasName);
  }
}

TEST(Category, ChannelListKeepsInsertionOrder) {
  Category category;
  const auto a = ChannelWithUrl(u"http://a");
  const auto b = ChannelWithUrl(u"http://b");
  const auto c = ChannelWithUrl(u"http://c");
  category.AppendChannel(a);
  // A null channel is dropped, so b lands at position 1 and the count below is 3, not 4.
  category.AppendChannel(nullptr);
  category.AppendChannel(b);
  category.AppendChannel(c);
  ASSERT_EQ(category.ChannelCount(), 3u);
  EXPECT_EQ(category.ChannelAt(2), c);
  EXPECT_EQ(category.ChannelAt(3), nullptr);

  category.RemoveChannelAt(1);
  // Two channels are left by now, so position 5 is out of range and the call changes nothing.
  category.RemoveChannelAt(5);
  EXPECT_EQ(category.Channels(), (Category::ChannelList{a, c}));
}

TEST(Category, RemoveChannelTakesEveryOccurrence) {
  Category category;
  const auto a = ChannelWithUrl(u"http://a");
  const auto b = ChannelWithUrl(u"http://b");
  category.AppendChannel(a);
  category.AppendChannel(b);
  category.AppendChannel(a);
  // The channel is named by its plain pointer, and both places that hold it go in one call.
  category.RemoveChannel(a.get());
  EXPECT_EQ(category.Channels(), (Category::ChannelList{b}));
}

TEST(Category, FindChannelByUrlIgnoresLetterCase) {
  Category category;
  const auto a = ChannelWithUrl(u"http://Example.com/Feed");
  category.AppendChannel(a);
  EXPECT_EQ(category.FindChannelByUrl(u"HTTP://example.com/feed"), a);
  EXPECT_EQ(category.FindChannelByUrl(u"http://example.com/other"), nullptr);
  EXPECT_EQ(category.FindChannelByUrl(std::nullopt), nullptr);
}

}  // namespace
}  // namespace tw
