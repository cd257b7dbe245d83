/*
 * Splits a channel row into icon, title and counts and paints the three in one pass. PaintRow lays
 * the row out by the current count width and asks the NewItems callback for the font weight on
 * each draw, so a change in new items needs a repaint but no new row data. The count width starts
 * at 0, which leaves the counts no room, so it has to be set before the first draw.
 */
#include "ChannelRowPainter.h"

#include <QFontMetrics>
#include <algorithm>
#include <utility>

#include "RowLayout.h"

namespace tw {

ChannelRowLayout LayoutChannelRow(const QRect& row, int inset, QSize iconSize, int countWidth) {
  const RowLayout shared = LayoutRow(row, inset, iconSize);
  // In a row 240 wide from 0 with counts 60 wide the title ends at 180. Counts wider than the row
  // end it at the row's left edge.
  const int titleColumnEnd = row.left() + std::max(0, row.width() - countWidth);
  ChannelRowLayout layout;
  layout.icon = shared.icon;
  layout.title = QRect(shared.text.left(), row.top(),
                       std::max(0, titleColumnEnd - shared.text.left()), row.height());
  layout.count =
      QRect(titleColumnEnd, row.top(), row.left() + row.width() - titleColumnEnd, row.height());
  return layout;
}

ChannelRowPainter::ChannelRowPainter(NewItems newItems) : newItems_(std::move(newItems)) {}

int ChannelRowPainter::RowHeight(const RowStyle& style) const {
  return std::max(QFontMetrics(style.normalFont).height(), style.iconSize.height() + 2);
}

void ChannelRowPainter::PaintRow(QPainter& painter, const RowPaintContext& row) const {
  const ChannelRowLayout layout =
      LayoutChannelRow(row.rect, row.style.inset, row.style.iconSize, countWidth_);
  painter.save();
  painter.fillRect(row.rect, row.Background());
  if (row.icon) painter.drawPixmap(layout.icon, *row.icon);
  const bool bold = row.data.key && newItems_ && newItems_(*row.data.key);
  painter.setFont(bold ? row.style.boldFont : row.style.normalFont);
  painter.setPen(row.Ink());
  painter.drawText(layout.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   row.data.texts.value(0));
  painter.drawText(layout.count, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                   row.data.texts.value(1));
  painter.restore();
}

}  // namespace tw
