#pragma once

// The list of the category and headlines screens: fixed-height rows that the screen's RowPainter
// draws, each with the key of what it shows (a channel, or an item of a channel).
//
// Taps and keys become three reports for the owning screen, each carrying the list's control id:
// ListChoose when a character key reaches the list (Enter and space included) or a tap is released
// on the selected row, KeyPrev and KeyNext when Left or Right is released. Up, Down and the paging
// keys move the selection as any list does.
//
// The selection mark is the row last selected, by the user or through SelectRow; it stays on its
// row while other rows come and go, so that after the row of the item being read was removed the
// screens still know where the reader was.

#include <QCollator>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "ListRowModel.h"
#include "RowDelegate.h"
#include "RowPainter.h"

namespace tw {

class OwnerDrawnList : public QListView {
  Q_OBJECT

public:
  enum class Order {
    // Rows stay where they were inserted until SortRows.
    AsInserted,
    // Rows are kept in ascending order of their first column's text, without regard to case.
    ByFirstColumn,
  };
  // Negative, zero or positive as the first row goes before, with or after the second. Rows
  // without a key compare equal to every row.
  using RowComparison = std::function<int(const RowKey& first, const RowKey& second)>;

  // The painter must outlive the list.
  OwnerDrawnList(int controlId, const RowPainter& painter, Order order, QWidget* parent = nullptr);

  int ControlId() const { return controlId_; }

  // Appends the row, or sorts it into place; returns where it went.
  int InsertRow(ListRow row);
  // Every row at once, in the order that inserting them one by one gives; far cheaper for a long
  // list than as many InsertRow calls.
  void ReplaceRows(std::vector<ListRow> rows);
  void DeleteAllRows();
  int RowCount() const;
  // -1 when no row is selected.
  int SelectedRow() const;
  // Empty for a row or column that does not exist.
  QString RowText(int row, int column) const;
  void SetRowText(int row, int column, const QString& text);
  void SetRowImage(int row, int image);
  // None for a row that does not exist or has no key.
  std::optional<RowKey> KeyAt(int row) const;
  // -1 when no row has the key.
  int RowOf(const RowKey& key) const;
  std::optional<RowKey> FirstKey() const;
  // None when there is no mark.
  std::optional<RowKey> MarkKey() const;
  // The key of the row above (below) the key's row; none at the top (bottom). For a key that has
  // no row, or none, with the fallback the one above the mark (the mark itself), else none.
  std::optional<RowKey> Previous(const std::optional<RowKey>& key, bool fallback) const;
  std::optional<RowKey> Next(const std::optional<RowKey>& key, bool fallback) const;
  // Deletes the row and selects the row that took its place, or else the row above it; false
  // when there is no such row.
  bool RemoveRow(int row);
  // Selects and focuses the row and scrolls it into view; a row that does not exist is ignored.
  void SelectRow(int row);
  // Rows without a key (messages about the list) stay above the others, in their order.
  void SortRows(const RowComparison& compare);
  QRect RowRect(int row) const;

  // Adds a picture to the images the rows refer to by index, made 16 x 16 with its transparent
  // colour see-through. False for a picture that could not be loaded.
  bool AddImage(const QImage& image, const QColor& transparent);
  // Null for an index the list has no image for.
  const QPixmap* Image(int index) const;

  RowStyle Style() const;
  // Width in pixels of the text in the font, or in the list's own font without one.
  int TextWidth(const QString& text, const QFont* font = nullptr) const;

  const ListRowModel& Rows() const { return *rows_; }

signals:
  void ListChoose(int controlId);
  void KeyPrev(int controlId);
  void KeyNext(int controlId);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  bool TextLess(const ListRow& first, const ListRow& second) const;
  int SortedPlace(const ListRow& row) const;

  int controlId_;
  const RowPainter& painter_;
  Order order_;
  QCollator collator_;
  // Children of the list, so that the view is gone before them.
  ListRowModel* rows_;
  RowDelegate* delegate_;
  std::vector<QPixmap> images_;
  QPersistentModelIndex mark_;
};

}  // namespace tw
