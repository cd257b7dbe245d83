/*
 * Sizes are found in two steps: sides the page left open are filled in, then the result is
 * narrowed to the available width. An available width of zero or less turns the narrowing off.
 */
#include "PictureFit.h"

#include <algorithm>

namespace tw {

namespace {

QSizeF PageLayoutSize(QSizeF pageSize, QSize natural) {
  const bool width = pageSize.width() > 0;
  const bool height = pageSize.height() > 0;
  if (!width && !height) return QSizeF(natural);
  if (width && !height) {
    // A page width of 100 for a 200 x 50 picture gives 100 x 25; a natural width of 0 gives height
    // 0 instead of a division by zero.
    return QSizeF(pageSize.width(),
                  natural.width() > 0 ? natural.height() * pageSize.width() / natural.width() : 0);
  }
  if (height && !width) {
    return QSizeF(natural.height() > 0 ? natural.width() * pageSize.height() / natural.height() : 0,
                  pageSize.height());
  }
  return pageSize;
}

}  // namespace

QSizeF ShownPictureSize(QSizeF pageSize, QSize natural, qreal available) {
  const QSizeF shown = PageLayoutSize(pageSize, natural);
  if (available <= 0 || shown.width() <= available) return shown;
  return QSizeF(available, shown.height() * available / shown.width());
}

QSizeF MissingPictureSize(QSizeF pageSize, QSizeF altTextSize, qreal available) {
  const bool width = pageSize.width() > 0;
  const bool height = pageSize.height() > 0;
  QSizeF box(width ? pageSize.width() : std::max<qreal>(0, altTextSize.width()),
             height ? pageSize.height() : std::max<qreal>(0, altTextSize.height()));
  if (available <= 0 || box.width() <= available) return box;
  // Must come before setWidth, as the ratio needs the old width: 400 x 100 in 200 becomes 200 x
  // 50.
  if (width && height) box.setHeight(box.height() * available / box.width());
  box.setWidth(available);
  return box;
}

}  // namespace tw
