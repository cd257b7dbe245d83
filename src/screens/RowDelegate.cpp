/*
 * Gathers what a row painter needs, namely the row's data, the list's style and the row's image,
 * into one context, lets the painter draw, and then puts the focus frame on top. Row height comes
 * from the same painter and style, so measuring and drawing agree.
 */
#include "RowDelegate.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QWidget>

#include "OwnerDrawnList.h"
#include "RowPainter.h"

namespace tw {

RowDelegate::RowDelegate(const OwnerDrawnList& list, const RowPainter& painter, QObject* parent)
    : QAbstractItemDelegate(parent), list_(list), painter_(painter) {}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
  // Row is reached only for an index the model still holds.
  if (!list_.Rows().HasRow(index.row())) return;
  const ListRow& row = list_.Rows().Row(index.row());
  const RowStyle style = list_.Style();
  // The context refers to the row and to the local style without copying them, so a painter must
  // not keep it after PaintRow returns.
  const RowPaintContext context{.rect = option.rect,
                                .row = index.row(),
                                .data = row,
                                .selected = option.state.testFlag(QStyle::State_Selected),
                                .style = style,
                                .icon = list_.Image(row.image)};
  // Keeps the pen, font and clipping a painter sets away from the focus frame and the rows drawn
  // next.
  painter->save();
  painter_.PaintRow(*painter, context);
  painter->restore();
  if (option.state.testFlag(QStyle::State_HasFocus) && option.widget != nullptr) {
    DrawFocusFrame(*painter, option.rect, *option.widget, option.state);
  }
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return QSize(1, painter_.RowHeight(list_.Style()));
}

void RowDelegate::DrawFocusFrame(QPainter& painter, const QRect& rect, const QWidget& widget,
                                 QStyle::State state) {
  QStyleOptionFocusRect frame;
  // Must come first, since initFrom fills in the widget's own rectangle and state, which the next
  // lines replace.
  frame.initFrom(&widget);
  frame.rect = rect;
  frame.state = state | QStyle::State_HasFocus;
  widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, &widget);
}

}  // namespace tw
