#pragma once

// The geometry both lists share for a row, as a pure value: the icon at the left inset, centred
// vertically, and the text starting one inset to the right of the icon.

#include <QRect>
#include <QSize>

namespace tw {

struct RowLayout {
  // From the left inset, the icon's width, the row's full height.
  QRect iconCell;
  // The icon itself, centred vertically in its cell.
  QRect icon;
  // From one inset right of the icon to one inset before the row's right edge, full height.
  QRect text;
};

// Without images (an empty icon size) the text starts two insets in.
RowLayout LayoutRow(const QRect& row, int inset, QSize iconSize);

}  // namespace tw
