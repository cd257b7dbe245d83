#pragma once

// What a screen supplies to draw the rows of its OwnerDrawnList, and what the list hands it for
// each row. Painters only draw; where things go comes from LayoutRow (RowLayout.h).

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include "ListRowModel.h"

namespace tw {

// The colours and fonts rows are drawn with, taken from the list's palette and font.
struct RowStyle {
  QColor window;         // background of a row that is not selected
  QColor highlight;      // background of the selected row
  QColor text;           // text of a row that is not selected
  QColor highlightText;  // text of the selected row
  QFont normalFont;
  QFont boldFont;
  // Half the width of "x" in the normal font: the gap left of the icon and between icon and text.
  int inset = 0;
  // The size of image 0; empty while the list has no images, so painters leave the icon out.
  QSize iconSize;
};

struct RowPaintContext {
  QRect rect;
  int row = 0;
  const ListRow& data;
  bool selected = false;
  const RowStyle& style;
  // The row's image; null when the list has none at that index.
  const QPixmap* icon = nullptr;

  QColor Background() const { return selected ? style.highlight : style.window; }
  QColor Ink() const { return selected ? style.highlightText : style.text; }
};

class RowPainter {
public:
  virtual ~RowPainter() = default;

  // Every row of the list has this height.
  virtual int RowHeight(const RowStyle& style) const = 0;
  // Draws one row inside its rectangle; the list frames the focused row afterwards.
  virtual void PaintRow(QPainter& painter, const RowPaintContext& row) const = 0;
};

}  // namespace tw
