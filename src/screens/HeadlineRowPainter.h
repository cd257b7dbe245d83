#pragma once

// Draws the rows of the headline list. A headline row shows the podcast icon, the title (bold
// while the item is unread) wrapped from the top into the row's two lines, ending in an ellipsis
// when it goes on, and the date in grey at the right of the second line (in the selection's ink
// on the selected row, where grey would not stand out); grey lines separate the rows. When the
// channel's last refresh failed the list holds one message row instead: the error in bold red and,
// when the text carries one behind an "@", the time of the failure in grey at the bottom right.
// A row without a key among the headlines is such a message too, in a headline's height.
//
// Rows carry the title in their first column and the date text in their second. Whether the item
// is read is asked at the moment the row is drawn, since Mark All redraws without refilling.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "RowPainter.h"

namespace tw {

inline const QColor kHeadlineGrey(128, 128, 128);
inline const QColor kErrorRed(255, 0, 0);

// The fonts the rows are drawn in: the list's font at 0.92 of its height.
QFont SmallRowFont(const QFont& listFont, bool bold);

// The small bold font's internal leading plus its height times the lines (2 for a headline, 3 for
// the message row), and at least the icon's height + 2.
int HeadlineRowHeight(const QFont& smallBold, int lines, int iconHeight);

// The title as drawn in a text area `width` wide: wrapped at word boundaries (anywhere in a word
// longer than a line) into one line or two, the second no wider than `lastLineWidth`, which
// leaves room for the date; a title that goes on past them ends in an ellipsis.
QStringList HeadlineTitleLines(const QString& title, const QFont& font, int width,
                               int lastLineWidth);

struct MessageRowParts {
  QString message;
  // Empty when the text has no "@".
  QString time;
};
// The text cut at its first "@".
MessageRowParts SplitMessageRow(const QString& text);

class HeadlineRowPainter : public RowPainter {
public:
  enum class Mode { Headlines, MessageRow };
  // Whether the row's item is read; none for a row whose item is not there any more, which is
  // then drawn as read.
  using ReadState = std::function<std::optional<bool>(const RowKey& row)>;

  explicit HeadlineRowPainter(ReadState readState);

  void SetMode(Mode mode) { mode_ = mode; }
  Mode CurrentMode() const { return mode_; }

  int RowHeight(const RowStyle& style) const override;
  void PaintRow(QPainter& painter, const RowPaintContext& row) const override;

private:
  void PaintHeadline(QPainter& painter, const RowPaintContext& row) const;
  void PaintTitle(QPainter& painter, const RowPaintContext& row, const QRect& area,
                  int lastLineWidth) const;
  void PaintMessage(QPainter& painter, const RowPaintContext& row) const;

  ReadState readState_;
  Mode mode_ = Mode::Headlines;
};

}  // namespace tw
