#pragma once

// What a channel's row on the category screen says: its title, its state icon and its counts.

#include <QString>

#include "Channel.h"

namespace tw {

// The images of the channel list, in this order.
enum class ChannelRowIcon { Idle = 0, Updating = 1, Failed = 2 };

struct ChannelRowValues {
  QString title;
  ChannelRowIcon icon = ChannelRowIcon::Idle;
  int itemCount = 0;
  int newItemCount = 0;
};

// The title cut at 519 characters, with its character references decoded (DecodeHtmlText).
QString ChannelRowTitle(const OptionalText& title);
// Any status that is neither updating nor failed shows as idle.
ChannelRowIcon ChannelRowIconOf(ChannelStatus status);
// Empty while the channel counts no items; new items alone where the column is narrow, else new
// and all items, "3/12".
QString ChannelCountText(int itemCount, int newItemCount, bool narrow);
// The counts column is narrow on a Smartphone whose screen is narrower than 240 pixels.
bool NarrowChannelCounts(bool smartphone, int screenWidth);
// The text whose width in the bold font is the counts column's width.
QString ChannelCountColumnSample(bool narrow);

ChannelRowValues ReadChannelRowValues(const Channel& channel);
bool ChannelHasNewItems(const Channel& channel);

}  // namespace tw
