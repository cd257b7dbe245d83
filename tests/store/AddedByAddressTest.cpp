// A channel added by its address: the address as typed becomes one the downloader can fetch, the
// same feed is not added twice, and the placeholder title gives way to the feed's own.
#include <gtest/gtest.h>

#include <memory>

#include "ChannelStore.h"
#include "ChannelTitle.h"
#include "TypedAddress.h"

namespace tw {
namespace {

TEST(TypedFeedAddress, GetsAWebSchemeWhereItNamesNone) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"example.org/feed.xml", u"http://example.org/feed.xml"},
      {u"  example.org/feed.xml\n", u"http://example.org/feed.xml"},
      {u"example.org:8080/feed.xml", u"http://example.org:8080/feed.xml"},
      {u"https://example.org/feed.xml", u"https://example.org/feed.xml"},
      {u"HTTP://Example.ORG/Feed.xml", u"HTTP://Example.ORG/Feed.xml"},
      {u"file:///home/feed.xml", u"file:///home/feed.xml"},
      {u"://example.org", u"http://://example.org"},
      {u"", u""},
      {u"   ", u""},
  };
  for (const auto& [typed, kept] : cases) {
    EXPECT_EQ(TypedFeedAddress(typed), kept) << ToNarrow(typed);
  }
}

TEST(TypedFeedAddress, TheSameFeedTypedAnotherWayIsNotAddedTwice) {
  ChannelStore store;
  // The next two addresses come to this one once the scheme is added or the trailing space
  // trimmed, because the store compares without regard to letter case.
  EXPECT_TRUE(store.AddChannelByUrl(u"HTTP://Example.ORG/feed.xml", u"Harbour"));
  EXPECT_FALSE(store.AddChannelByUrl(TypedFeedAddress(u"example.org/feed.xml"), u"Again"));
  EXPECT_FALSE(store.AddChannelByUrl(TypedFeedAddress(u"http://EXAMPLE.org/feed.xml "), u"Again"));
  EXPECT_TRUE(store.AddChannelByUrl(TypedFeedAddress(u"example.org/other.xml"), u"Other"));
  EXPECT_EQ(store.categories.front()->ChannelCount(), 2u);
}

TEST(ChannelTitle, ThePlaceholderIsChannelAndANumberAlone) {
  EXPECT_EQ(PlaceholderTitle(7), u"Channel #7");
  // An absent or blank title counts as a placeholder too. Otherwise the text must fit exactly: a
  // capital C, at least one digit and nothing after the digits.
  const std::pair<OptionalText, bool> cases[] = {
      {std::nullopt, true},
      {u"", true},
      {u"  ", true},
      {u"Channel #7", true},
      {u"Channel #123", true},
      {u"Channel #", false},
      {u"Channel #7 news", false},
      {u"channel #7", false},
      {u"Harbour", false},
  };
  for (const auto& [title, placeholder] : cases) {
    EXPECT_EQ(IsPlaceholderTitle(title), placeholder) << ToNarrow(title.value_or(u"(none)"));
  }
}

TEST(ChannelTitle, OnlyAChannelWithoutATitleOfItsOwnTakesTheFeeds) {
  Channel channel;
  channel.ID = 4;
  channel.title = u"Channel #4";
  TakeFeedTitle(channel);
  EXPECT_EQ(channel.title, u"Channel #4");
  EXPECT_EQ(FallbackTitle(channel), u"Channel #4");

  channel.feedTitle = u"Harbour News";
  TakeFeedTitle(channel);
  EXPECT_EQ(channel.title, u"Harbour News");
  EXPECT_EQ(FallbackTitle(channel), u"Harbour News");

  // From here the title is no placeholder, so a feed that renames itself later cannot overwrite
  // it.
  channel.title = u"My harbour";
  channel.feedTitle = u"Harbour News, renamed";
  TakeFeedTitle(channel);
  EXPECT_EQ(channel.title, u"My harbour");
}

}  // namespace
}  // namespace tw
