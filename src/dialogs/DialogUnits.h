#pragma once

// Dialogs are laid out in dialog units, so that they grow with their font: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of its height.

#include <QFont>
#include <QRect>

namespace tw {

class DialogUnits {
public:
  explicit DialogUnits(const QFont& font);

  int X(int units) const;
  int Y(int units) const;
  QRect Rect(int x, int y, int width, int height) const;
  // A size in pixels given for the platform's standard dialog font, scaled to this font.
  int ScaledPixels(int pixels) const;

private:
  int characterWidth_;
  int characterHeight_;
};

}  // namespace tw
