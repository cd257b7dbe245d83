/*
 * Looks up built-in texts by number and compares them exactly, so that a changed or trimmed table
 * entry is noticed.
 */
#include <gtest/gtest.h>

#include "Resources.h"

namespace tw {
namespace {

TEST(Resources, NumberedTextsComeFromTheTable) {
  EXPECT_EQ(ResourceString(40005), u"Tidewire");
  // An unknown number gives an empty text, not an error.
  EXPECT_EQ(ResourceString(1), u"");
}

TEST(Resources, TextsKeepTheirSpacesQuotesAndPlaceholders) {
  EXPECT_EQ(ResourceString(40227), u"Default");
  EXPECT_EQ(ResourceString(40242), u"Main Memory");
  EXPECT_EQ(ResourceString(40245), u"Failed to parse the channel");
  // The space at the end belongs to the text.
  EXPECT_EQ(ResourceString(40244), u"Failed to download the channel; Error code: ");
  EXPECT_EQ(ResourceString(40211), u"Failed to open Channels file '%s'.");
  EXPECT_EQ(ResourceString(40032), u"Date && Time");
  EXPECT_TRUE(ResourceString(40258).starts_with(u"<center><img src=\"tw_logo.bmp\">"));
}

}  // namespace
}  // namespace tw
