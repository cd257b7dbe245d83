#pragma once

// Hands each row of an OwnerDrawnList to the screen's row painter and frames the focused row, the
// way the desktop style frames keyboard focus.

#include <QAbstractItemDelegate>
#include <QStyle>

namespace tw {

class OwnerDrawnList;
class RowPainter;

class RowDelegate : public QAbstractItemDelegate {
  Q_OBJECT

public:
  RowDelegate(const OwnerDrawnList& list, const RowPainter& painter, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // The painter's fixed height; the list gives every row its full width.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  static void DrawFocusFrame(QPainter& painter, const QRect& rect, const QWidget& widget,
                             QStyle::State state);

private:
  const OwnerDrawnList& list_;
  const RowPainter& painter_;
};

}  // namespace tw
