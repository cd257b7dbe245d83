#pragma once

// The img tags of an item's text, found by a plain scan for "<img", its closing bracket and its
// "src=" value rather than by an HTML parser, so that the pictures of texts that no parser would
// take are still found, and the rest of the text stays exactly as the feed wrote it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "FeedItem.h"
#include "Text.h"

namespace tw {

// The image steps work on as much of an item's text as the readers keep, and every rewrite of it
// is cut back to the same length.
inline constexpr std::size_t kWorkingTextLimit = kDescriptionLimit;
// A longer source value is taken cut to this length.
inline constexpr std::size_t kImageAddressLimit = 4095;

// The start of the text, up to the limit, with its numeric character references decoded; empty
// for an absent text.
std::u16string ImageWorkingCopy(const OptionalText& text);

// Called for every tag with a usable source, numbered from 1 in the order of the text; gives the
// new source value, or none to leave the value as it is.
using ImageSourceReplacer =
    std::function<OptionalText(std::u16string_view address, int imageNumber)>;
// The number of sources replaced.
int ReplaceImageSources(std::u16string& text, const ImageSourceReplacer& replacer);

// Deletes every "<img" through the next ">"; false when there was none.
bool RemoveImageTags(std::u16string& text);

}  // namespace tw
