#include "HeadlineRowPainter.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPen>
#include <algorithm>
#include <utility>

#include "ProgressBar.h"
#include "RowLayout.h"

namespace tw {

namespace {

constexpr int kHeadlineLines = 2;
constexpr int kMessageLines = 3;

// Text drawn over whatever lies beneath, such as a long title's second line, so that it stays
// readable: its background is the row's.
void UseOpaqueBackground(QPainter& painter, const QColor& background) {
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(background);
}

}  // namespace

QFont SmallRowFont(const QFont& listFont, bool bold) {
  // The strip's caption is made smaller by the same rule.
  QFont font = CaptionFontFrom(listFont);
  font.setBold(bold);
  return font;
}

int HeadlineRowHeight(const QFont& smallBold, int lines, int iconHeight) {
  const QFontMetrics metrics(smallBold);
  const int internalLeading = std::max(0, metrics.height() - QFontInfo(smallBold).pixelSize());
  return std::max(internalLeading + metrics.height() * lines, iconHeight + 2);
}

MessageRowParts SplitMessageRow(const QString& text) {
  const qsizetype at = text.indexOf(QLatin1Char('@'));
  if (at < 0) return {text, QString()};
  return {text.left(at), text.mid(at + 1)};
}

HeadlineRowPainter::HeadlineRowPainter(ReadState readState) : readState_(std::move(readState)) {}

int HeadlineRowPainter::RowHeight(const RowStyle& style) const {
  return HeadlineRowHeight(SmallRowFont(style.normalFont, true),
                           mode_ == Mode::MessageRow ? kMessageLines : kHeadlineLines,
                           style.iconSize.height());
}

void HeadlineRowPainter::PaintRow(QPainter& painter, const RowPaintContext& row) const {
  if (mode_ == Mode::MessageRow) {
    PaintMessage(painter, row);
  } else {
    PaintHeadline(painter, row);
  }
}

void HeadlineRowPainter::PaintHeadline(QPainter& painter, const RowPaintContext& row) const {
  const RowLayout layout = LayoutRow(row.rect, row.style.inset, row.style.iconSize);
  painter.fillRect(row.rect, row.Background());
  if (row.icon) painter.drawPixmap(layout.icon.topLeft(), *row.icon);

  const bool read = row.data.key && readState_ ? readState_(*row.data.key).value_or(true) : true;
  painter.setFont(SmallRowFont(row.style.normalFont, !read));
  painter.setPen(row.Ink());
  painter.drawText(layout.text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   row.data.texts.value(0));

  const QString date = row.data.texts.value(1);
  if (!date.isEmpty()) {
    painter.setFont(SmallRowFont(row.style.normalFont, false));
    painter.setPen(kHeadlineGrey);
    UseOpaqueBackground(painter, row.Background());
    painter.drawText(layout.text, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("\n ") + date);
    painter.setBackgroundMode(Qt::TransparentMode);
  }

  painter.setPen(QPen(kHeadlineGrey, 1));
  const int right = row.rect.right();
  if (row.row != 0) painter.drawLine(row.rect.left(), row.rect.top(), right, row.rect.top());
  painter.drawLine(row.rect.left(), row.rect.bottom(), right, row.rect.bottom());
}

void HeadlineRowPainter::PaintMessage(QPainter& painter, const RowPaintContext& row) const {
  const MessageRowParts parts = SplitMessageRow(row.data.texts.value(0));
  const QRect area = row.rect.adjusted(row.style.inset, 0, -row.style.inset, 0);

  painter.setFont(SmallRowFont(row.style.normalFont, true));
  painter.setPen(kErrorRed);
  painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, parts.message);

  if (parts.time.isEmpty()) return;
  painter.setFont(SmallRowFont(row.style.normalFont, false));
  painter.setPen(kHeadlineGrey);
  UseOpaqueBackground(painter, row.style.window);
  painter.drawText(area, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, parts.time);
}

}  // namespace tw
