/*
 * Checks the names given to a channel's files and the reading of such names back into a kind and a
 * place. Names come in two forms: one carries a hash of the address, the other the item's place in
 * the feed. Both forms tell the kind of file, but only place names can be turned back into an item
 * index. File extensions mostly come from the address, by the rules the last test sets out.
 */
#include "StorageNames.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tw {
namespace {

// Shows a wide text in failure messages.
std::string Shown(const OptionalText& text) {
  return text ? std::filesystem::path(*text).string() : "(none)";
}

// Pictures and podcasts take the extension of their address with the query left out. A podcast
// address without one falls back on the last argument: 1 gives mp3, 2 gives mpg and 0 leaves a
// bare dot. Place names count from one while the index counts from zero, so index 2 becomes
// Story3.
TEST(StorageNames, FilesOfAChannelAreNamedByItsIdAndOfflineFilesByTheirAddress) {
  struct Case {
    OptionalText name;
    OptionalText expected;
  };
  // FNV-1a of "a" is af63dc4c8601ec8c: the names must not change between versions.
  const Case cases[] = {
      {StoredFeedFileName(12), u"Channel12.xml"},
      {ImageFileName(12, u"http://example.com/p/logo.gif"), u"Image12.gif"},
      {ImageFileName(7, u"http://example.com/logo.png?size=2"), u"Image7.png"},
      // The last "." is in the host name.
      {ImageFileName(7, u"http://www.example.com/logo"), u"Image7"},
      {ImageFileName(7, std::nullopt), std::nullopt},
      {AddressHash(u"a"), u"af63dc4c8601ec8c"},
      {EmbeddedImageFileName(7, u"a"), u"Channel7/EmbedImage-af63dc4c8601ec8c"},
      {EmbeddedImageFileName(7, u"http://example.com/i/x.jpeg"),
       u"Channel7/EmbedImage-" + AddressHash(u"http://example.com/i/x.jpeg") + u".jpeg"},
      {StoryFileName(12, u"a"), u"Channel12/Story-af63dc4c8601ec8c.htm"},
      {PodcastFileName(7, u"http://example.com/ep.ogg", 1),
       u"Channel7/Podcast-" + AddressHash(u"http://example.com/ep.ogg") + u".ogg"},
      {PodcastFileName(7, u"a?id=1", 1), u"Channel7/Podcast-" + AddressHash(u"a?id=1") + u".mp3"},
      {PodcastFileName(7, u"a?id=1", 2), u"Channel7/Podcast-" + AddressHash(u"a?id=1") + u".mpg"},
      {PodcastFileName(7, u"a?id=1", 0), u"Channel7/Podcast-" + AddressHash(u"a?id=1") + u"."},
      {StoryFileNameAt(12, 2), u"Channel12/Story3.htm"},
      {PodcastFileNameAt(7, 2, u"http://example.com/ep?id=1", 1), u"Channel7/Podcast3.mp3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name, c.expected) << Shown(c.name);
  // Two addresses that differ in one letter must not share a name, or one file would take the
  // place of the other.
  EXPECT_NE(AddressHash(u"http://example.com/a.jpg"), AddressHash(u"http://example.com/b.jpg"));
}

TEST(StorageNames, NamesOfEitherFormTellTheirKindAndPlaceNamesTheirPlace) {
  struct Case {
    std::u16string_view name;
    std::optional<OfflineFileKind> kind;
    // -1: no place name.
    int itemIndex;
    // Counted from one, as in the name, unlike itemIndex: EmbedImage3_2 is index 2, image 2.
    // Stories and podcasts have 0.
    int imageNumber;
  };
  // A name may have a kind and still no place. That holds for hashed names, for a picture without
  // an image number, for Story0, as places start at one, and for a number too large for an int.
  // Storyteller shows that the leading word alone does not make a kind.
  const Case cases[] = {
      {u"Story3.htm", OfflineFileKind::Story, 2, 0},
      {u"Podcast1.mp3", OfflineFileKind::Podcast, 0, 0},
      {u"EmbedImage3_2.jpeg", OfflineFileKind::Picture, 2, 2},
      {u"EmbedImage5_1", OfflineFileKind::Picture, 4, 1},
      {u"Story-af63dc4c8601ec8c.htm", OfflineFileKind::Story, -1, 0},
      {u"Podcast-af63dc4c8601ec8c.mp3", OfflineFileKind::Podcast, -1, 0},
      {u"EmbedImage-af63dc4c8601ec8c.gif", OfflineFileKind::Picture, -1, 0},
      // Unfinished downloads and names of no kind.
      {u"Story3.htm.part", OfflineFileKind::Story, -1, 0},
      {u"EmbedImage3.jpg", OfflineFileKind::Picture, -1, 0},
      {u"Story0.htm", OfflineFileKind::Story, -1, 0},
      {u"Story99999999999.htm", OfflineFileKind::Story, -1, 0},
      {u"Storyteller.htm", std::nullopt, -1, 0},
      {u"Feed.validators", std::nullopt, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::filesystem::path(c.name).string());
    EXPECT_EQ(OfflineFileKindOf(c.name), c.kind);
    EXPECT_EQ(IsPodcastFileName(c.name), c.kind == OfflineFileKind::Podcast);
    const std::optional<PlaceName> place = PlaceNameOf(c.name);
    // Has to be an ASSERT, since a place that is wrongly absent must not pass for a name that has
    // none; names rightly without one are skipped below.
    ASSERT_EQ(place.has_value(), c.itemIndex >= 0);
    if (!place) continue;
    EXPECT_EQ(place->kind, c.kind);
    EXPECT_EQ(place->itemIndex, c.itemIndex);
    EXPECT_EQ(place->imageNumber, c.imageNumber);
  }
}

TEST(StorageNames, UrlExtension) {
  struct Case {
    std::u16string_view url;
    std::u16string_view extension;
  };
  // The query is cut off before the last dot is sought, so get.php?file=a.png gives php. A dot
  // counts only after the last slash or backslash and past the host name. Four letters as in jpeg
  // are taken, five as in image are not.
  const Case cases[] = {
      {u"http://example.com/p/logo.gif", u"gif"},
      {u"http://example.com/get.jpeg?id=7", u"jpeg"},
      {u"http://example.com/get.php?file=a.png", u"php"},
      {u"http://example.com/pic.image", u""},
      {u"http://www.example.com/feed", u""},
      {u"http://example.com/dir.d/file", u""},
      {u"http://example.com/file.", u""},
      {u"http://example.com/a.b\\c", u""},
      {u"logo", u""},
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UrlExtension(c.url), c.extension) << Shown(std::u16string(c.url));
  }
}

}  // namespace
}  // namespace tw
