/*
 * Places the icon and text from left to right, keeping both widths from going negative.
 */
#include "RowLayout.h"

#include <algorithm>

namespace tw {

RowLayout LayoutRow(const QRect& row, int inset, QSize iconSize) {
  const int top = row.top();
  // One past the last pixel row, unlike QRect::bottom().
  const int bottom = row.top() + row.height();
  // A default QSize is -1 x -1 and counts as 0 here.
  const int iconWidth = std::max(0, iconSize.width());
  const int iconHeight = std::max(0, iconSize.height());

  RowLayout layout;
  layout.iconCell = QRect(row.left() + inset, top, iconWidth, row.height());
  // A row at top 10, 20 high, puts a 16 pixel icon at (10 + 30 - 16) / 2 = 12.
  layout.icon =
      QRect(layout.iconCell.left(), (top + bottom - iconHeight) / 2, iconWidth, iconHeight);
  const int textLeft = layout.iconCell.left() + iconWidth + inset;
  const int textRight = row.left() + row.width() - inset;
  layout.text = QRect(textLeft, top, std::max(0, textRight - textLeft), row.height());
  return layout;
}

}  // namespace tw
