#pragma once

// Draws one row of the channel list: the state icon, the title in bold while the channel has new
// items, and the counts centred in the column at the right.

#include <QRect>
#include <QSize>
#include <functional>

#include "RowPainter.h"

namespace tw {

struct ChannelRowLayout {
  // Centred vertically in a cell of the row's full height.
  QRect icon;
  // Full row height; the title is clipped here.
  QRect title;
  // The counts column, from the end of the title column to the row's right edge.
  QRect count;
};

ChannelRowLayout LayoutChannelRow(const QRect& row, int inset, QSize iconSize, int countWidth);

class ChannelRowPainter final : public RowPainter {
public:
  // Whether the row's channel has new items, asked as the row is drawn; false for a row of none.
  using NewItems = std::function<bool(const RowKey& row)>;

  explicit ChannelRowPainter(NewItems newItems);

  void SetCountWidth(int width) { countWidth_ = width; }
  int CountWidth() const { return countWidth_; }

  // The taller of a line of text and the icon with a pixel above and below.
  int RowHeight(const RowStyle& style) const override;
  // Column 0 holds the title, column 1 the counts.
  void PaintRow(QPainter& painter, const RowPaintContext& row) const override;

private:
  NewItems newItems_;
  int countWidth_ = 0;
};

}  // namespace tw
