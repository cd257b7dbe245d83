/*
 * Lays out and paints a progress strip from a stored caption, range and position. The layout is
 * computed afresh at each paint from the widget's size, the caption font and the range, so the
 * setters just store values and request a repaint. SetRange and Step both pass through
 * SetPosition, which keeps the position within a valid range.
 */
#include "ProgressBar.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "Resources.h"

namespace tw {

namespace {

constexpr int kCaptionLimit = 259;
constexpr int kStringLimit = 519;

// The fill's width for the position. Podcast downloads count bytes, so the product is taken in 64
// bits, and a position outside the range shows as its nearer end.
int FilledWidth(int clientWidth, const ProgressRange& range) {
  const std::int64_t span = std::int64_t{range.high} - range.low;
  // An empty or inverted range shows no fill, which also keeps the division below from dividing by
  // zero.
  if (span <= 0) return 0;
  const std::int64_t done =
      std::clamp<std::int64_t>(std::int64_t{range.position} - range.low, 0, span);
  return static_cast<int>(clientWidth * done / span);
}

// `right` is the column after the last one; bounds that cross give a width of 0.
QRect Columns(int left, int right, const QRect& rows) {
  return QRect(left, rows.top(), std::max(0, right - left), rows.height());
}

}  // namespace

ProgressStripGeometry ComputeProgressStripGeometry(QSize strip, int textHeight,
                                                   const ProgressRange& range) {
  ProgressStripGeometry geometry;
  // A strip of 100 by 21 with text height 12 has a 16-pixel bar at (1, 2), 98 wide, and a client
  // at (2, 3), 96 by 14. At position 50 of 0 to 100 the fill is 48 wide and ends before column 50.
  const int barHeight = textHeight + 4;
  geometry.bar =
      QRect(1, (strip.height() - barHeight) / 2, std::max(0, strip.width() - 2), barHeight);
  geometry.client = geometry.bar.marginsRemoved(QMargins(1, 1, 1, 1));
  // A strip less than 4 pixels wide has no room between the frame's sides.
  if (geometry.client.width() < 0) geometry.client.setWidth(0);

  const int left = geometry.client.left();
  const int width = geometry.client.width();
  const int right = left + width;
  const int fillEdge = left + FilledWidth(width, range);
  geometry.filled = Columns(left, fillEdge, geometry.client);

  int split = range.high > range.low ? fillEdge : (left + right) / 2;
  if (width % 2 != 0) ++split;
  geometry.captionSplit = split;
  // With an odd width and a full bar the split lies one past the client, so it is held to the
  // right edge here.
  geometry.captionOverFilled = Columns(left, std::min(split, right), geometry.client);
  geometry.captionOverEmpty = Columns(split, right, geometry.client);
  geometry.filledSample = QPoint(left + 2, geometry.client.top() + 2);
  geometry.emptySample = QPoint(right - 2, geometry.client.top() + 2);
  return geometry;
}

int StripHeightForTextHeight(int textHeight) {
  const int barHeight = textHeight + 4;
  // Text height 8 gives a 12-pixel bar and a strip of 17; text height 9 gives 13 and 18.
  return barHeight > 12 ? textHeight + 9 : 17;
}

QFont CaptionFontFrom(const QFont& systemFont) {
  QFont font = systemFont;
  // QFontInfo supplies the real pixel size, as QFont::pixelSize() is -1 for a font set in points.
  // The minimum of 1 is there because setPixelSize needs a size above zero.
  font.setPixelSize(std::max(1, static_cast<int>(QFontInfo(systemFont).pixelSize() * 0.92)));
  return font;
}

QColor InverseColour(const QColor& colour) {
  return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {}

int ProgressBar::CaptionHeight() const { return QFontMetrics(CaptionFontFrom(font())).height(); }

int ProgressBar::StripHeight() const { return StripHeightForTextHeight(CaptionHeight()); }

void ProgressBar::SetCaption(const QString& text) {
  caption_ = text.left(kCaptionLimit);
  repaint();
}

void ProgressBar::SetCaptionFromString(std::optional<StringId> text) {
  if (!text) return;
  SetCaption(QString::fromStdU16String(ResourceString(*text)).left(kStringLimit));
}

void ProgressBar::SetRange(int low, int high, int step) {
  range_.low = low;
  range_.high = high;
  step_ = step;
  // Fits the held position to the new limits: 80 becomes 50 when the range becomes 0 to 50.
  SetPosition(range_.position);
}

void ProgressBar::SetPosition(int position) {
  // std::clamp needs its limits in order, so with an inverted range the position is stored as
  // given.
  range_.position =
      range_.high > range_.low ? std::clamp(position, range_.low, range_.high) : position;
  update();
}

void ProgressBar::Step() {
  // The sum is taken in 64 bits and cut to int limits, so that a large step cannot overflow before
  // SetPosition clamps it.
  const std::int64_t next = std::int64_t{range_.position} + step_;
  SetPosition(static_cast<int>(std::clamp<std::int64_t>(next, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max())));
}

void ProgressBar::paintEvent(QPaintEvent*) {
  const ProgressStripGeometry geometry =
      ComputeProgressStripGeometry(size(), CaptionHeight(), range_);
  const QColor emptyColour = palette().color(QPalette::Base);
  const QColor filledColour = palette().color(QPalette::Highlight);

  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  painter.fillRect(geometry.bar, palette().color(QPalette::Shadow));
  painter.fillRect(geometry.client, emptyColour);
  painter.fillRect(geometry.filled, filledColour);
  if (caption_.isEmpty() || geometry.client.isEmpty()) return;

  painter.setFont(CaptionFontFrom(font()));
  const auto drawCaptionOver = [&](const QRect& part, QPoint sample) {
    painter.save();
    // The sample lies two columns in, so a fill of one or two columns still leaves this part's
    // caption in the inverse of the empty colour.
    painter.setPen(InverseColour(geometry.filled.contains(sample) ? filledColour : emptyColour));
    painter.setClipRect(part);
    // Both passes centre the text in the whole client and differ in clip and pen, so the two
    // halves of a letter meet at the split.
    painter.drawText(geometry.client, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    painter.restore();
  };
  drawCaptionOver(geometry.captionOverFilled, geometry.filledSample);
  drawCaptionOver(geometry.captionOverEmpty, geometry.emptySample);
}

}  // namespace tw
