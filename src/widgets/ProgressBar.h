#pragma once

// The strip at the bottom of the category, headlines and item screens that shows how far a refresh
// or a podcast download has come. Its caption is drawn twice, clipped once to the filled part of
// the bar and once to the empty part, each time in the inverse of the colour under it, so that it
// stays readable wherever the bar's edge runs through it.
//
// The screens decide whether the strip shows and give it StripHeight() pixels. Like every widget it
// lives on the UI thread: workers reach it only through calls queued onto that thread.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

#include "StringId.h"

namespace tw {

// The bar's range and position as the strip holds them. A new refresh sets all three again.
struct ProgressRange {
  int low = 0;
  int high = 100;
  int position = 0;
};

// Where the parts of a strip go, from its size, its range and the caption font's height. Rectangles
// are in the strip's coordinates; an x split is the first column of the part to its right.
struct ProgressStripGeometry {
  // The bar with its one-pixel frame: one pixel in from each side, centred vertically, the caption
  // font's height + 4 high.
  QRect bar;
  // Inside the frame; the fill and the caption cover it.
  QRect client;
  // The filled part of the client, from its left edge.
  QRect filled;
  // The caption changes colour here; for a client of odd width it lies one pixel right of the
  // filled part's edge, and in the middle when the range is empty or inverted.
  int captionSplit = 0;
  QRect captionOverFilled;
  QRect captionOverEmpty;
  // The caption over each part takes the inverse of the colour at these points.
  QPoint filledSample;
  QPoint emptySample;
};

ProgressStripGeometry ComputeProgressStripGeometry(QSize strip, int textHeight,
                                                   const ProgressRange& range);
// 17 while the bar (text height + 4) is at most 12 pixels high, else the text height + 9.
int StripHeightForTextHeight(int textHeight);
// The system font at 0.92 of its pixel height, truncated.
QFont CaptionFontFrom(const QFont& systemFont);
// Each of red, green and blue replaced by 255 minus its value.
QColor InverseColour(const QColor& colour);

class ProgressBar : public QWidget {
  Q_OBJECT

public:
  explicit ProgressBar(QWidget* parent = nullptr);

  // The height the screen should give the strip, measured from the caption font.
  int StripHeight() const;

  // Cut to 259 characters; repaints at once, so that a new step shows even while the position
  // stays.
  void SetCaption(const QString& text);
  // The text of the string table; without one the caption stays as it is.
  void SetCaptionFromString(std::optional<StringId> text);
  void SetRange(int low, int high, int step);
  // Held within the range, as the bar shows it.
  void SetPosition(int position);
  // Moves the position on by the step, never beyond the end of the range.
  void Step();

  const QString& Caption() const { return caption_; }
  const ProgressRange& Range() const { return range_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int CaptionHeight() const;

  QString caption_;
  ProgressRange range_;
  int step_ = 10;
};

}  // namespace tw
