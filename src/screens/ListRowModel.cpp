/*
 * Keeps a list's rows in a vector and announces each change to the views, so that their persistent
 * indexes follow the rows. Insert, Remove and Sort carry those indexes along, while Replace and
 * Clear reset the model and so invalidate them. Row reads the vector without a range check, so its
 * callers ask HasRow first.
 */
#include "ListRowModel.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace tw {

int ListRowModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ListRowModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || !HasRow(index.row())) return {};
  return Row(index.row()).texts.value(0);
}

bool ListRowModel::HasRow(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size());
}

const ListRow& ListRowModel::Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

int ListRowModel::RowOf(const RowKey& key) const {
  const auto found = std::find_if(rows_.begin(), rows_.end(),
                                  [&key](const ListRow& row) { return row.key == key; });
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

void ListRowModel::Insert(int at, ListRow row) {
  // An out-of-range place goes to the nearest end: with 3 rows, -1 becomes 0 and 9 becomes 3,
  // which appends.
  at = std::clamp(at, 0, rowCount());
  beginInsertRows(QModelIndex(), at, at);
  rows_.insert(rows_.begin() + at, std::move(row));
  endInsertRows();
}

bool ListRowModel::Remove(int row) {
  if (!HasRow(row)) return false;
  beginRemoveRows(QModelIndex(), row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
  return true;
}

void ListRowModel::Clear() { Replace({}); }

void ListRowModel::Replace(std::vector<ListRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void ListRowModel::SetText(int row, int column, const QString& text) {
  if (!HasRow(row) || column < 0) return;
  QStringList& texts = rows_[static_cast<std::size_t>(row)].texts;
  while (texts.size() <= column) texts.append(QString());
  texts[column] = text;
  RowChanged(row);
}

void ListRowModel::SetImage(int row, int image) {
  if (!HasRow(row)) return;
  rows_[static_cast<std::size_t>(row)].image = image;
  RowChanged(row);
}

void ListRowModel::Sort(const std::function<bool(const ListRow&, const ListRow&)>& less) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Row numbers are sorted instead of the rows, because the persistent indexes must learn where
  // each row went. Rows C, A, B give the order 1, 2, 0, and newRowOf becomes 2, 0, 1.
  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return less(rows_[static_cast<std::size_t>(a)], rows_[static_cast<std::size_t>(b)]);
  });

  std::vector<ListRow> sorted;
  sorted.reserve(rows_.size());
  std::vector<int> newRowOf(rows_.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(std::move(rows_[static_cast<std::size_t>(order[i])]));
    newRowOf[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
  }
  rows_ = std::move(sorted);

  // Moves each persistent index, such as the selection's, to its row's new number. Otherwise it
  // would keep the old number and name a different row.
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  for (const QModelIndex& old : from)
    to.append(index(newRowOf[static_cast<std::size_t>(old.row())]));
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListRowModel::RowChanged(int row) {
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed);
}

}  // namespace tw
