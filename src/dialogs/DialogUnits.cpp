#include "DialogUnits.h"

#include <QFontMetrics>
#include <algorithm>

namespace tw {

namespace {

// The height of the phone's standard dialog font, for which the frame's pixel sizes were chosen.
constexpr int kStandardFontHeight = 13;

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  characterWidth_ = std::max(1, metrics.averageCharWidth());
  characterHeight_ = std::max(1, metrics.height());
}

// Rounded to the nearest pixel, as the platform maps dialog rectangles.
int DialogUnits::X(int units) const { return (units * characterWidth_ + 2) / 4; }

int DialogUnits::Y(int units) const { return (units * characterHeight_ + 4) / 8; }

// Each edge is mapped on its own, so that neighbouring controls share their edges exactly.
QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  return QRect(QPoint(X(x), Y(y)), QPoint(X(x + width) - 1, Y(y + height) - 1));
}

int DialogUnits::ScaledPixels(int pixels) const {
  return pixels * characterHeight_ / kStandardFontHeight;
}

}  // namespace tw
