/*
 * Measures and draws the rows of the headline list. PaintRow chooses between a headline and a
 * message by the mode and by whether the row has a key, while RowHeight goes by the mode alone, so
 * the mode has to be set before the list measures its rows. Both kinds of row take their fonts
 * from SmallRowFont, and the title of a headline is broken into lines before the date is drawn
 * beside its second line.
 */
#include "HeadlineRowPainter.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPen>
#include <QTextLayout>
#include <algorithm>
#include <utility>

#include "ProgressBar.h"
#include "RowLayout.h"

namespace tw {

namespace {

constexpr int kHeadlineLines = 2;
constexpr int kMessageLines = 3;

// Text drawn over whatever lies beneath, such as a long error's last line, so that it stays
// readable: its background is the row's.
void UseOpaqueBackground(QPainter& painter, const QColor& background) {
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(background);
}

}  // namespace

QStringList HeadlineTitleLines(const QString& title, const QFont& font, int width,
                               int lastLineWidth) {
  if (title.isEmpty()) return {};
  QTextLayout layout(title, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  // Only the first line is laid out; whatever it does not take is handled as one piece and elided
  // to fit the second.
  QTextLine first = layout.createLine();
  first.setLineWidth(std::max(width, 1));
  layout.endLayout();
  // The line's length counts the spaces at the break too. Trimming drops them, and a rest of
  // nothing but spaces makes no second line.
  QStringList lines{title.left(first.textLength()).trimmed()};
  const QString rest = title.mid(first.textLength()).trimmed();
  if (!rest.isEmpty()) {
    lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, std::max(lastLineWidth, 0));
  }
  return lines;
}

QFont SmallRowFont(const QFont& listFont, bool bold) {
  // The strip's caption is made smaller by the same rule.
  QFont font = CaptionFontFrom(listFont);
  font.setBold(bold);
  return font;
}

int HeadlineRowHeight(const QFont& smallBold, int lines, int iconHeight) {
  const QFontMetrics metrics(smallBold);
  // With a font height of 16 and a pixel size of 13 the leading is 3, so two lines need 3 + 32 =
  // 35 pixels; an icon 16 high would need only 18.
  const int internalLeading = std::max(0, metrics.height() - QFontInfo(smallBold).pixelSize());
  return std::max(internalLeading + metrics.height() * lines, iconHeight + 2);
}

MessageRowParts SplitMessageRow(const QString& text) {
  // "Failed@10:30" becomes "Failed" and "10:30"; the "@" itself is dropped.
  const qsizetype at = text.indexOf(QLatin1Char('@'));
  if (at < 0) return {text, QString()};
  return {text.left(at), text.mid(at + 1)};
}

HeadlineRowPainter::HeadlineRowPainter(ReadState readState) : readState_(std::move(readState)) {}

int HeadlineRowPainter::RowHeight(const RowStyle& style) const {
  // Measured in bold because unread titles and error messages are drawn in it.
  return HeadlineRowHeight(SmallRowFont(style.normalFont, true),
                           mode_ == Mode::MessageRow ? kMessageLines : kHeadlineLines,
                           style.iconSize.height());
}

void HeadlineRowPainter::PaintRow(QPainter& painter, const RowPaintContext& row) const {
  // The offline-failures row that HeadlinesScreen puts above the headlines has no key, so it is
  // drawn as a message while the mode is still Headlines.
  if (mode_ == Mode::MessageRow || !row.data.key) {
    PaintMessage(painter, row);
  } else {
    PaintHeadline(painter, row);
  }
}

void HeadlineRowPainter::PaintHeadline(QPainter& painter, const RowPaintContext& row) const {
  const RowLayout layout = LayoutRow(row.rect, row.style.inset, row.style.iconSize);
  painter.fillRect(row.rect, row.Background());
  if (row.icon) painter.drawPixmap(layout.icon.topLeft(), *row.icon);

  const QString date = row.data.texts.value(1);
  const QFont dateFont = SmallRowFont(row.style.normalFont, false);
  const int dateWidth =
      date.isEmpty() ? 0 : QFontMetrics(dateFont).horizontalAdvance(date) + row.style.inset;
  PaintTitle(painter, row, layout.text, layout.text.width() - dateWidth);
  if (!date.isEmpty()) {
    painter.setFont(dateFont);
    painter.setPen(row.selected ? row.style.highlightText : kHeadlineGrey);
    // The leading line break moves the date down to the second line while the block stays aligned
    // to the top.
    painter.drawText(layout.text, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("\n ") + date);
  }

  painter.setPen(QPen(kHeadlineGrey, 1));
  const int right = row.rect.right();
  // Row 0 has no row above it to be separated from, so it gets only its bottom line.
  if (row.row != 0) painter.drawLine(row.rect.left(), row.rect.top(), right, row.rect.top());
  painter.drawLine(row.rect.left(), row.rect.bottom(), right, row.rect.bottom());
}

void HeadlineRowPainter::PaintTitle(QPainter& painter, const RowPaintContext& row,
                                    const QRect& area, int lastLineWidth) const {
  // Every gap counts as read: no key, no callback, or an item the callback cannot find.
  const bool read = row.data.key && readState_ ? readState_(*row.data.key).value_or(true) : true;
  const QFont font = SmallRowFont(row.style.normalFont, !read);
  painter.setFont(font);
  painter.setPen(row.Ink());
  QRect line(area.topLeft(), QSize(area.width(), QFontMetrics(font).lineSpacing()));
  for (const QString& text :
       HeadlineTitleLines(row.data.texts.value(0), font, area.width(), lastLineWidth)) {
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    line.translate(0, line.height());
  }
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
  // Set only once the message is drawn, so that the opaque background applies to the time, which
  // may lie over the message's last line.
  UseOpaqueBackground(painter, row.style.window);
  painter.drawText(area, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, parts.time);
}

}  // namespace tw
