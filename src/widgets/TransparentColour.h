#pragma once

// The program's bitmaps mark their see-through pixels with one colour (pure red for the row icons
// and the podcast marker) instead of an alpha channel.

#include <QColor>
#include <QImage>

namespace tw {

inline const QColor kTransparentRed(255, 0, 0);

// The image with every pixel of exactly that colour made fully transparent.
QImage WithTransparentColour(const QImage& image, const QColor& transparent);

}  // namespace tw
