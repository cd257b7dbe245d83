/*
 * Pins the relative names under which a channel's feed, pictures, stories and podcasts are stored,
 * and the extension that is taken from a URL. Both tests are tables: each row holds a call or its
 * input next to the expected text, and one loop compares them. The names are built while the table
 * is initialised, so the loop only compares, and Shown turns the wide text of a failing row into
 * something readable.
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

// The item's index counts from 0 and its number in the name from 1, while the picture's number is
// used as given: item 4, picture 1 gives "EmbedImage5_1". A podcast's last argument matters only
// when the URL yields no extension.
TEST(StorageNames, FilesOfAChannelAreNamedByItsIdAndTheItemsPlace) {
  struct Case {
    OptionalText name;
    OptionalText expected;
  };
  const Case cases[] = {
      {StoredFeedFileName(12), u"Channel12.xml"},
      {ImageFileName(12, u"http://example.com/p/logo.gif"), u"Image12.gif"},
      {ImageFileName(7, u"http://example.com/logo.png?size=2"), u"Image7.png"},
      // The last "." is in the host name.
      {ImageFileName(7, u"http://www.example.com/logo"), u"Image7"},
      {ImageFileName(7, std::nullopt), std::nullopt},
      {EmbeddedImageFileName(7, 0, 2, u"http://example.com/i/x.jpeg"),
       u"Channel7/EmbedImage1_2.jpeg"},
      {EmbeddedImageFileName(7, 4, 1, u"http://example.com/i/x"), u"Channel7/EmbedImage5_1"},
      {EmbeddedImageFileName(7, 0, 1, std::nullopt), std::nullopt},
      {StoryFileName(12, 2), u"Channel12/Story3.htm"},
      {PodcastFileName(7, 2, u"http://example.com/ep.ogg", 1), u"Channel7/Podcast3.ogg"},
      {PodcastFileName(7, 2, u"http://example.com/ep?id=1", 1), u"Channel7/Podcast3.mp3"},
      {PodcastFileName(7, 2, u"http://example.com/ep?id=1", 2), u"Channel7/Podcast3.mpg"},
      {PodcastFileName(7, 2, u"http://example.com/ep?id=1", 0), u"Channel7/Podcast3."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name, c.expected) << Shown(c.name);
}

TEST(StorageNames, UrlExtension) {
  struct Case {
    std::u16string_view url;
    std::u16string_view extension;
  };
  // The query goes before the last dot is looked for, so "get.php?file=a.png" gives "php". A slash
  // or backslash after the dot means that it belongs to no file name.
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
