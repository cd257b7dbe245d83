#pragma once

// Names of the files in the data folder, relative to it and built from a channel's ID and an
// item's place. Per-item files live in the sub-folder "Channel<ID>"; the separator is "/".
// Item indexes count from 0 (the item's place in the channel's list) and appear in names counted
// from 1; image numbers count from 1 as they are given.

#include <string>
#include <string_view>

#include "Text.h"

namespace tw {

// "Channel12": the folder of the channel's per-item files.
std::u16string ChannelFolderName(int id);
// "Channel12.xml"
std::u16string StoredFeedFileName(int id);
// "Image12.gif", or "Image12" when the URL has no extension; none when the URL is absent.
OptionalText ImageFileName(int id, const OptionalText& pictureUrl);
// "Image12": the name of the channel's picture without its extension.
std::u16string ImageBaseName(int id);
// "Channel12/EmbedImage3_1.jpg" for the first image of the item at index 2; none when the URL is
// absent.
OptionalText EmbeddedImageFileName(int id, int itemIndex, int imageNumber,
                                   const OptionalText& imageUrl);
// "Channel12/Story3.htm" for the item at index 2.
std::u16string StoryFileName(int id, int itemIndex);
// "Channel12/Podcast3.mp3" for the item at index 2. Without an extension in the URL: "mp3" for
// media kind 1 (audio), "mpg" for 2 (video), and nothing after the dot for any other kind.
std::u16string PodcastFileName(int id, int itemIndex, std::u16string_view enclosureUrl,
                               int mediaKind);
// Whether the name of a file in a channel's folder is that of a podcast ("Podcast3.mp3").
bool IsPodcastFileName(std::u16string_view fileName);
// The text after the last "." of the URL, ignoring everything from its last "?" on; empty when
// there is no ".", or the text holds a path separator or is longer than 4 characters.
std::u16string UrlExtension(std::u16string_view url);

}  // namespace tw
