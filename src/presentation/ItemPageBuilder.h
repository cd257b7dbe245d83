#pragma once

// The HTML of the item page and of the channel header strip, and the choice of the podcast marker
// picture that the item page asks for. Nothing is kept between calls: a page is built afresh every
// time it is shown, from the channel and item as they are then.
//
// Titles, the character-set name and the logo's path are escaped before they go into the markup,
// so that a feed cannot open a tag or end an attribute with them; the titles are first decoded of
// the references feeds write in them ("It&#8217;s", "&amp;"), once, so that they show as the
// characters they stand for. The item's description is HTML and goes in exactly as it is held.

#include <optional>
#include <string>
#include <string_view>

#include "Channel.h"
#include "FeedItem.h"
#include "StorageLayout.h"
#include "Text.h"
#include "ViewRect.h"

namespace tw {

// Bitmap numbers of the podcast marker. The headline list shows the same five, in this order, as
// its icons.
inline constexpr int kNewsPageBitmap = 1026;
inline constexpr int kAudioDownloadedBitmap = 1047;
inline constexpr int kAudioNotDownloadedBitmap = 1048;
inline constexpr int kVideoDownloadedBitmap = 1049;
inline constexpr int kVideoNotDownloadedBitmap = 1050;

class ItemPageBuilder {
public:
  // The logo and the podcast files are looked for in the layout's data folder. On a Smartphone the
  // header shows the logo instead of the title.
  ItemPageBuilder(StorageLayout& layout, bool isSmartphone);

  // None when the item has no description or memory runs out. The description is never cut; the
  // parts before and after it are cut at 1039 characters each.
  OptionalText BuildItemPage(const Channel& channel, const FeedItem& item) const;
  // At most 519 characters: a long title is cut, and the closing tags with it. None when memory
  // runs out.
  OptionalText BuildChannelHeader(const Channel& channel, const ViewRect& clientRect) const;
  // One of the marker bitmap numbers above; the news page for a missing channel or item.
  int PodcastMarkerBitmap(const Channel* channel, const FeedItem* item) const;

private:
  std::u16string ItemPageHead(const Channel& channel, const FeedItem& item) const;
  // "file://" and the full path of the channel's logo, escaped for an attribute value; none when
  // the logo file is not there.
  OptionalText LogoSource(const Channel& channel) const;
  bool PodcastDownloaded(const Channel& channel, const FeedItem& item) const;

  StorageLayout& layout_;
  bool isSmartphone_;
};

// Whether an inline-image request of the item page asks for the podcast marker.
bool IsPodcastMarkerSource(std::u16string_view source);

}  // namespace tw
