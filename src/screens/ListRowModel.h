#pragma once

// The rows of an owner-drawn list. Selection and the selection mark are persistent indexes, so the
// model carries them along when rows are removed or sorted.

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tw {

// What a row shows: a channel by its ID, or an item of a channel by its place in the channel's
// list.
struct RowKey {
  std::int32_t channelId = 0;
  // -1 for the channel's own row.
  int position = -1;

  friend bool operator==(const RowKey&, const RowKey&) = default;
};

struct ListRow {
  // One text per column; a column the row does not have reads as empty.
  QStringList texts;
  // Index into the list's images.
  int image = 0;
  // None for a row that shows neither, such as the headline list's error row.
  std::optional<RowKey> key;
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
  // First row with the key, from row 0; -1 when none has it.
  int RowOf(const RowKey& key) const;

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
