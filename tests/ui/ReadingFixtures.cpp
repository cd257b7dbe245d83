/*
 * Builds channels and items in memory from short specs and measures what a drawn list looks like.
 * MakeChannel turns each spec into an item through MakeItem and sets links and counts; the pixel
 * functions share one visitor that walks a rectangle of the picture from RenderList.
 */
#include "ReadingFixtures.h"

#include <QApplication>
#include <algorithm>

#include "OwnerDrawnList.h"

namespace tw::test {

std::unique_ptr<FeedItem> MakeItem(const ItemSpec& wanted) {
  auto item = std::make_unique<FeedItem>();
  if (wanted.title) item->title = wanted.title;
  // Without a date the setter is not called at all, so the item keeps the state of a new one.
  if (wanted.date) item->SetPubDate(std::u16string(wanted.date));
  item->read = wanted.read;
  if (wanted.enclosure) item->enclosureUrl = wanted.enclosure;
  item->mediaKind = wanted.mediaKind;
  if (wanted.description) item->description = wanted.description;
  return item;
}

ChannelPtr MakeChannel(int id, const char16_t* title, std::initializer_list<ItemSpec> items) {
  auto channel = std::make_shared<Channel>();
  channel->ID = id;
  channel->title = title;
  channel->xmlUrl = u"https://example.org/" + QString::number(id).toStdU16String() + u".xml";
  int place = 0;
  int unread = 0;
  for (const ItemSpec& wanted : items) {
    auto item = MakeItem(wanted);
    item->link = QStringLiteral("https://example.org/%1/%2").arg(id).arg(place++).toStdU16String();
    unread += item->read ? 0 : 1;
    channel->AppendItem(std::move(item));
  }
  // Both counts are set once all items are in; the unread one comes from the specs.
  channel->RecountItems();
  channel->SetNewItemCount(unread);
  return channel;
}

const FeedItem* ItemOfKey(const Channel& channel, const std::optional<ItemKey>& key) {
  return key ? channel.ItemOf(*key) : nullptr;
}

QImage RenderList(OwnerDrawnList& list) {
  // Pending layout and paint events are handled first, so the picture shows the list's latest
  // state.
  QApplication::processEvents();
  return list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

namespace {

template <typename Visit>
void ForEachPixel(const QImage& image, const QRect& area, Visit visit) {
  // Cutting the area to the picture keeps pixel() within its bounds; an area wholly outside visits
  // nothing.
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) visit(image.pixel(x, y));
  }
}

}  // namespace

int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
  int count = 0;
  ForEachPixel(image, area, [&](QRgb pixel) { count += QColor(pixel) == colour ? 1 : 0; });
  return count;
}

int CountInk(const QImage& image, const QRect& area) {
  int count = 0;
  // Grey 229 counts as ink, 230 does not.
  ForEachPixel(image, area, [&](QRgb pixel) { count += qGray(pixel) < 230 ? 1 : 0; });
  return count;
}

int Darkest(const QImage& image, const QRect& area) {
  int darkest = 255;
  ForEachPixel(image, area, [&](QRgb pixel) { darkest = std::min(darkest, qGray(pixel)); });
  return darkest;
}

}  // namespace tw::test
