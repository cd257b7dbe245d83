#pragma once

// Channels and items for the tests of the headlines, item and story screens, and a look at what
// a rendered list row shows.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

#include "Channel.h"
#include "FeedItem.h"
#include "RefreshObserver.h"

namespace tw {

class OwnerDrawnList;

namespace test {

struct ItemSpec {
  // None leaves the item without a title.
  const char16_t* title = u"";
  // RFC 822; none leaves the item without a date.
  const char16_t* date = nullptr;
  bool read = false;
  const char16_t* enclosure = nullptr;
  int mediaKind = 0;
  const char16_t* description = u"<p>Text.</p>";
};

std::unique_ptr<FeedItem> MakeItem(const ItemSpec& wanted);
// A channel of that ID and title holding the items in this order; each item's link is
// "https://example.org/<ID>/<place>".
ChannelPtr MakeChannel(int id, const char16_t* title, std::initializer_list<ItemSpec> items);

// The item the key names in the channel; none when it names nothing, or for no key.
const FeedItem* ItemOfKey(const Channel& channel, const std::optional<ItemKey>& key);

// The list's rows as drawn on the screen.
QImage RenderList(OwnerDrawnList& list);
// Pixels of exactly that colour inside the rectangle.
int CountColour(const QImage& image, const QRect& area, const QColor& colour);
// Pixels that are not (nearly) white: the ink of text of any colour, smoothed edges included.
int CountInk(const QImage& image, const QRect& area);
// The grey level of the darkest pixel, 255 for an empty area. Grey text never gets below its
// own colour, where black text does.
int Darkest(const QImage& image, const QRect& area);

}  // namespace test
}  // namespace tw
