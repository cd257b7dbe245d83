/*
 * Works on an ARGB copy, comparing each pixel's red, green and blue with the key colour.
 */
#include "TransparentColour.h"

namespace tw {

QImage WithTransparentColour(const QImage& image, const QColor& transparent) {
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = transparent.rgb();
  for (int y = 0; y < result.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x) {
      // Pixels that are already partly transparent stay as they are.
      if (qAlpha(line[x]) == 255 && (line[x] & RGB_MASK) == (key & RGB_MASK)) line[x] = 0;
    }
  }
  return result;
}

}  // namespace tw
