#pragma once

// The orders the headline list can be sorted in, and the row icon that tells a headline's podcast
// apart. Both are pure: the screen hands in the items and the marker the item page would show.

#include <array>

#include "FeedItem.h"
#include "ItemPageBuilder.h"
#include "ViewSettings.h"

namespace tw {

// Negative, zero or positive as `first` goes before, with or after `second`:
// - by date, descending puts the newest first and ascending the oldest; an item without a valid
//   date counts as the earliest time there is;
// - by status, descending puts read items first and ascending unread ones.
// Equal keys, a kind or a direction without a name (a value of the channels file) compare equal
// (the list keeps such rows in their order).
int CompareHeadlines(const FeedItem& first, const FeedItem& second, SortKind kind,
                     SortDirection direction);

// The headline list's images: the five podcast marker pictures, in the order the item page
// numbers them.
inline constexpr std::array<int, 5> kHeadlineRowBitmaps{
    kNewsPageBitmap, kAudioDownloadedBitmap, kAudioNotDownloadedBitmap, kVideoDownloadedBitmap,
    kVideoNotDownloadedBitmap};

// The image of the row for the podcast marker bitmap the item page shows for the item; 0 (the
// news page) for any other bitmap.
int HeadlineRowIcon(int markerBitmap);

}  // namespace tw
