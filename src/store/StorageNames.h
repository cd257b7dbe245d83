#pragma once

// Names of the files in the data folder, relative to it. A channel's stored feed and logo are named
// by its ID at the top of the folder; the offline files of its items live in the sub-folder
// "Channel<ID>" and are named from the address they were fetched from, so that a file belongs to
// one address: an item that moves in the list keeps its files, and items that name the same
// picture share one. The separator is "/".
//
// Data folders of earlier versions named offline files by the item's place in the list (from 1)
// and the picture's number in the item (from 1): "Story3.htm", "Podcast3.mp3",
// "EmbedImage3_1.jpg". Those names are still recognised, so that such files can be taken over.

#include <cstdint>
#include <optional>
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

// "Channel12/Feed.validators" and "Channel12/Logo.validators": what the server said of the copy of
// the feed and of the logo that the channel keeps, for asking whether they changed.
std::u16string FeedValidatorsFileName(int id);
std::u16string LogoValidatorsFileName(int id);

// 16 hexadecimal digits that stand for the address in file names: the same on every machine and
// in every version, and for practical purposes never the same for two addresses.
std::u16string AddressHash(std::u16string_view address);
// "Channel12/EmbedImage-<hash>.jpg": the picture fetched from the address; no extension when the
// address has none.
std::u16string EmbeddedImageFileName(int id, std::u16string_view address);
// "Channel12/Story-<hash>.htm": the page at the item's link.
std::u16string StoryFileName(int id, std::u16string_view link);
// "Channel12/Podcast-<hash>.mp3": the enclosure at the address. Without an extension in the
// address: "mp3" for media kind 1 (audio), "mpg" for 2 (video), and nothing after the dot for any
// other kind.
std::u16string PodcastFileName(int id, std::u16string_view enclosureUrl, int mediaKind);

// The names an earlier version gave the story and the podcast of the item at the index (from 0).
std::u16string StoryFileNameAt(int id, int itemIndex);
std::u16string PodcastFileNameAt(int id, int itemIndex, std::u16string_view enclosureUrl,
                                 int mediaKind);

enum class OfflineFileKind { Picture, Story, Podcast };

// What a file of a channel's folder holds, by its name in either form; none for any other name.
std::optional<OfflineFileKind> OfflineFileKindOf(std::u16string_view fileName);
// Whether the name of a file in a channel's folder is that of a podcast ("Podcast-<hash>.mp3",
// or "Podcast3.mp3" of an earlier version).
bool IsPodcastFileName(std::u16string_view fileName);

// A file of a channel's folder named by an item's place, as earlier versions named them.
struct PlaceName {
  OfflineFileKind kind = OfflineFileKind::Story;
  // From 0, as IndexOfItem counts.
  int itemIndex = 0;
  // Pictures only, from 1.
  int imageNumber = 0;
};
// None for a name of any other form.
std::optional<PlaceName> PlaceNameOf(std::u16string_view fileName);

// The text after the last "." of the URL, ignoring everything from its last "?" on; empty when
// there is no ".", or the text holds a path separator or is longer than 4 characters.
std::u16string UrlExtension(std::u16string_view url);

}  // namespace tw
