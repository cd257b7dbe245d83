/*
 * Checks a single FeedItem without any feed document: its list of embedded image names in both
 * directions, its date, its enclosure, and how it is reset and copied. The image names travel as
 * one text joined with semicolons, and several cases pin down where an absent value, an empty one
 * and an empty list differ. The date tests go through SetPubDate with RFC 822 texts, or set the
 * time directly where milliseconds matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FeedItem.h"

namespace tw {
namespace {

using Names = std::vector<std::u16string>;

// An empty name still takes its place between two semicolons, so the number of names survives.
// With capacity 9, eight characters remain of the eleven in the joined text.
TEST(FeedItem, EmbeddedImagesJoinWithSemicolons) {
  struct Case {
    Names names;
    std::size_t capacity;
    std::u16string joined;
  };
  const Case cases[] = {
      {{u"a.jpg", u"b.jpg"}, 520, u"a.jpg;b.jpg"},
      {{}, 520, u""},
      {{u"a.jpg", u"", u"b.jpg"}, 520, u"a.jpg;;b.jpg"},
      // What does not fit is cut: at most capacity - 1 characters are written.
      {{u"a.jpg", u"b.jpg"}, 9, u"a.jpg;b."},
  };
  for (const Case& c : cases) {
    FeedItem item;
    item.embeddedImages = c.names;
    EXPECT_EQ(item.JoinEmbeddedImages(c.capacity), c.joined);
  }
}

// Splitting gives one name more than there are semicolons, so an empty text gives one empty name
// rather than an empty list.
TEST(FeedItem, EmbeddedImagesSplitAtEverySemicolon) {
  struct Case {
    std::u16string text;
    Names names;
  };
  const Case cases[] = {
      {u"a.jpg;b.jpg", {u"a.jpg", u"b.jpg"}},
      {u"a.jpg;;b.jpg", {u"a.jpg", u"", u"b.jpg"}},
      {u"", {u""}},
      {u"a.jpg;", {u"a.jpg", u""}},
  };
  for (const Case& c : cases) {
    FeedItem item;
    item.SetEmbeddedImagesFromText(c.text);
    EXPECT_EQ(item.embeddedImages, c.names) << "from '" << ToNarrow(c.text) << "'";
  }
}

// The round trip starts from the text because the list cannot promise it: an empty list joins to
// an empty text, which splits into one empty name.
TEST(FeedItem, SplitListJoinsBackToTheSameText) {
  for (const std::u16string text : {u"a.jpg;b.jpg", u"a.jpg;;b.jpg", u""}) {
    FeedItem item;
    item.SetEmbeddedImagesFromText(text);
    EXPECT_EQ(item.JoinEmbeddedImages(520), text);
  }
}

TEST(FeedItem, EmbeddedImageOutOfRangeIsAbsent) {
  FeedItem item;
  item.embeddedImages = {u"a.jpg"};
  EXPECT_EQ(item.EmbeddedImage(0), u"a.jpg");
  EXPECT_EQ(item.EmbeddedImage(1), std::nullopt);
}

TEST(FeedItem, PublicationDateFromText) {
  FeedItem item;
  item.SetPubDate(u"Wed, 07 Mar 2007 10:00:00 GMT");
  ASSERT_TRUE(item.pubDate.IsValid());
  // DisplayDate shows local time, so this text presumes a run in a zone that matches GMT.
  EXPECT_EQ(item.DisplayDate(), u"3/07/07 10:00 AM");

  item.SetPubDate(std::nullopt);
  EXPECT_TRUE(item.pubDate.IsValid()) << "an absent text changes nothing";

  // Unlike an absent text, an unreadable or empty one clears the date; each item gets a valid date
  // first so that the loss shows.
  for (const OptionalText text : {u"no date at all", u""}) {
    FeedItem reset;
    reset.SetPubDate(u"Wed, 07 Mar 2007 10:00:00 GMT");
    reset.SetPubDate(text);
    EXPECT_FALSE(reset.pubDate.IsValid()) << ToNarrow(*text);
    EXPECT_EQ(reset.DisplayDate(), u"");
  }
}

TEST(FeedItem, DateKeyOrdersByTime) {
  FeedItem earlier;
  FeedItem later;
  earlier.SetPubDate(u"Wed, 07 Mar 2007 10:00:00 GMT");
  later.SetPubDate(u"Wed, 07 Mar 2007 10:00:01 GMT");
  EXPECT_LT(earlier.DateKey(), later.DateKey());
}

TEST(FeedItem, HasEnclosureOnlyWithANonEmptyAddress) {
  FeedItem item;
  EXPECT_FALSE(item.HasEnclosure());
  item.enclosureUrl = u"";
  EXPECT_FALSE(item.HasEnclosure());
  item.enclosureUrl = u"http://example.com/a.mp3";
  EXPECT_TRUE(item.HasEnclosure());
}

TEST(FeedItem, ResetReturnsToANewItem) {
  FeedItem item;
  item.title = u"t";
  item.link = u"l";
  item.description = u"d";
  item.enclosureUrl = u"e";
  item.SetPubDate(u"Wed, 07 Mar 2007 10:00:00 GMT");
  item.read = true;
  item.embeddedImages = {u"a.jpg"};
  item.mediaKind = 2;
  item.Reset();
  // These are optionals, so even an empty text left behind would fail here.
  EXPECT_FALSE(item.title || item.link || item.description || item.enclosureUrl);
  EXPECT_FALSE(item.pubDate.IsValid());
  EXPECT_FALSE(item.read);
  EXPECT_TRUE(item.embeddedImages.empty());
  EXPECT_EQ(item.mediaKind, 0);
}

TEST(FeedItem, CopyKeepsWhatTheCarryOverNeedsAndTheDateToTheSecond) {
  FeedItem source;
  source.title = u"Title";
  source.link = u"http://example.com/1";
  source.description = std::nullopt;
  source.read = true;
  source.embeddedImages = {u"a.jpg", u"b.jpg"};
  SystemTime time{2007, 3, 3, 7, 21, 5, 9, 750};
  source.pubDate.Set(time);

  FeedItem copy;
  // An absent description in the source must overwrite this one, not be skipped.
  copy.description = u"old";
  source.CopyTo(copy);

  EXPECT_EQ(copy.title, source.title);
  EXPECT_EQ(copy.link, source.link);
  EXPECT_EQ(copy.description, std::nullopt);
  EXPECT_TRUE(copy.read);
  EXPECT_EQ(copy.embeddedImages, source.embeddedImages);
  ASSERT_TRUE(copy.pubDate.IsValid());
  // The source had 750 milliseconds; the copy is expected to have 0, with the other parts of the
  // time unchanged.
  time.milliseconds = 0;
  EXPECT_EQ(copy.pubDate.Get(), time);
}

TEST(FeedItem, CopyOfAnInvalidDateStaysInvalid) {
  FeedItem source;
  FeedItem copy;
  // The copy starts with a valid date, so the test fails if CopyTo passes over an invalid one.
  copy.SetPubDate(u"Wed, 07 Mar 2007 10:00:00 GMT");
  source.CopyTo(copy);
  EXPECT_FALSE(copy.pubDate.IsValid());
}

}  // namespace
}  // namespace tw
