#pragma once

// The rows of an owner-drawn list. Selection and the selection mark are persistent indexes, so the
// model carries them along when rows are removed or sorted.

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tw {

struct ListRow {
  // One text per column; a column the row does not have reads as empty.
  QStringList texts;
  // Index into the list's images.
  int image = 0;
  // The Channel or FeedItem the row shows. The store owns it; the list only compares the pointer.
  void* object = nullptr;
};

class ListRowModel : public QAbstractListModel {
  Q_OBJECT

public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The first column's text is the row's display text.
  QVariant data(const QModelIndex& index, int role) const override;

  bool HasRow(int row) const;
  // Only for a row that exists.
  const ListRow& Row(int row) const;
  // First row showing the object, from row 0; -1 when none does.
  int RowOf(const void* object) const;

  void Insert(int at, ListRow row);
  bool Remove(int row);
  void Clear();
  // All rows at once, as they stand.
  void Replace(std::vector<ListRow> rows);
  void SetText(int row, int column, const QString& text);
  void SetImage(int row, int image);
  // Stable: rows that compare equal keep their order.
  void Sort(const std::function<bool(const ListRow&, const ListRow&)>& less);

private:
  void RowChanged(int row);

  std::vector<ListRow> rows_;
};

}  // namespace tw
