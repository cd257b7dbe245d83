/*
 * Reads an embedded text by its two numbers and checks that it is one whole OPML document, while a
 * wrong number gives none.
 */
#include "Resources.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(CatalogResource, TheCatalogIsAnOpmlDocumentOfExactlyItsBytes) {
  const OptionalText catalog = ReadResourceText(121, 1017);
  ASSERT_TRUE(catalog);
  EXPECT_TRUE(catalog->starts_with(u"<?xml"));
  EXPECT_NE(catalog->find(u"<opml version=\"1.0\">"), std::u16string::npos);
  // Stray bytes after the document would fail here.
  EXPECT_TRUE(catalog->ends_with(u"</opml>\r\n"));
}

TEST(CatalogResource, AnUnknownResourceIsNone) {
  EXPECT_EQ(ReadResourceText(121, 1018), std::nullopt);
  EXPECT_EQ(ReadResourceText(6, 1017), std::nullopt);
}

}  // namespace
}  // namespace tw
