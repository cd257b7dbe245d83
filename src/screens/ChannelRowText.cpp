/*
 * Turns a channel's state into the title, icon and counts its row shows; nothing is kept between
 * calls.
 */
#include "ChannelRowText.h"

#include "HtmlEscape.h"
#include "Text.h"

namespace tw {

namespace {

constexpr std::size_t kLongestTitle = 519;
constexpr int kNarrowScreen = 240;

}  // namespace

QString ChannelRowTitle(const OptionalText& title) {
  // The cut comes before the decoding, so the limit counts the raw title, with its character
  // references still written out.
  return QString::fromStdU16String(DecodeHtmlText(title.value_or(u"").substr(0, kLongestTitle)));
}

ChannelRowIcon ChannelRowIconOf(ChannelStatus status) {
  switch (status) {
    case ChannelStatus::Updating:
      return ChannelRowIcon::Updating;
    case ChannelStatus::Failed:
      return ChannelRowIcon::Failed;
    default:
      return ChannelRowIcon::Idle;
  }
}

QString ChannelCountText(int itemCount, int newItemCount, bool narrow) {
  // The total alone decides: 12 items with none new still give "0/12", or "0" when narrow.
  if (itemCount == 0) return QString();
  if (narrow) return QString::number(newItemCount);
  return QStringLiteral("%1/%2").arg(newItemCount).arg(itemCount);
}

bool NarrowChannelCounts(bool smartphone, int screenWidth) {
  // A screen of exactly 240 pixels keeps the full form.
  return smartphone && screenWidth < kNarrowScreen;
}

QString ChannelCountColumnSample(bool narrow) {
  return narrow ? QStringLiteral("XXX") : QStringLiteral("XXX/XXX");
}

ChannelRowValues ReadChannelRowValues(const Channel& channel) {
  return {ChannelRowTitle(channel.title), ChannelRowIconOf(channel.status), channel.ItemCount(),
          channel.NewItemCount()};
}

bool ChannelHasNewItems(const Channel& channel) { return channel.NewItemCount() > 0; }

}  // namespace tw
