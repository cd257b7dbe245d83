/*
 * Shows rows drawn by a RowPainter and turns keys and taps into signals that carry the control id.
 * The rows live in the model, and beside the selection the list keeps a mark on the row last
 * selected. In ByFirstColumn order, inserting, replacing and renaming keep the rows sorted by
 * their first text; otherwise new rows go to the end and stay as given until SortRows. Row numbers
 * shift with such changes, so a row is found again by its RowKey.
 */
#include "OwnerDrawnList.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "TransparentColour.h"

namespace tw {

namespace {

constexpr QSize kIconSize(16, 16);

// Any key that types a character chooses, as do Enter and the phone's action key; Escape does
// not, since on the desktop it is the Back key.
bool IsCharacterKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
      return true;
    default:
      return !event.text().isEmpty() && event.text().front().isPrint();
  }
}

}  // namespace

OwnerDrawnList::OwnerDrawnList(int controlId, const RowPainter& painter, Order order,
                               QWidget* parent)
    : QListView(parent),
      controlId_(controlId),
      painter_(painter),
      order_(order),
      rows_(new ListRowModel(this)),
      delegate_(new RowDelegate(*this, painter, this)) {
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
  setModel(rows_);
  setItemDelegate(delegate_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setDragEnabled(false);
  // An empty selection leaves the mark where it was, so Previous and Next still have a row to fall
  // back on after the selection is cleared.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (!selected.isEmpty()) mark_ = selected.front();
  });
}

int OwnerDrawnList::InsertRow(ListRow row) {
  const int at = order_ == Order::ByFirstColumn ? SortedPlace(row) : RowCount();
  rows_->Insert(at, std::move(row));
  return at;
}

// The rows are sorted before the model gets them, so the view sees a single reset. That reset also
// drops the selection and the mark, and a caller who wants them back must select a row again.
void OwnerDrawnList::ReplaceRows(std::vector<ListRow> rows) {
  if (order_ == Order::ByFirstColumn) {
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const ListRow& a, const ListRow& b) { return TextLess(a, b); });
  }
  rows_->Replace(std::move(rows));
}

void OwnerDrawnList::DeleteAllRows() { rows_->Clear(); }

int OwnerDrawnList::RowCount() const { return rows_->rowCount(); }

int OwnerDrawnList::SelectedRow() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  int first = -1;
  for (const QModelIndex& index : selected) {
    if (first < 0 || index.row() < first) first = index.row();
  }
  return first;
}

QString OwnerDrawnList::RowText(int row, int column) const {
  return rows_->HasRow(row) ? rows_->Row(row).texts.value(column) : QString();
}

// The sort can move the renamed row, so the caller's row number may name another row once this
// returns.
void OwnerDrawnList::SetRowText(int row, int column, const QString& text) {
  rows_->SetText(row, column, text);
  // A renamed row moves to its place, so that the order holds whatever a refresh does to titles.
  if (order_ == Order::ByFirstColumn && column == 0) {
    rows_->Sort([this](const ListRow& a, const ListRow& b) { return TextLess(a, b); });
  }
}

void OwnerDrawnList::SetRowImage(int row, int image) { rows_->SetImage(row, image); }

std::optional<RowKey> OwnerDrawnList::KeyAt(int row) const {
  return rows_->HasRow(row) ? rows_->Row(row).key : std::nullopt;
}

int OwnerDrawnList::RowOf(const RowKey& key) const { return rows_->RowOf(key); }

std::optional<RowKey> OwnerDrawnList::FirstKey() const { return KeyAt(0); }

std::optional<RowKey> OwnerDrawnList::MarkKey() const {
  return mark_.isValid() ? KeyAt(mark_.row()) : std::nullopt;
}

// A key without a row can fall back on the mark. With the mark on row 3 this gives row 2, while
// Next gives row 3 itself: after RemoveRow(3) has selected the row that moved up, those are the
// removed row's old neighbours. The inner call passes false, so the fallback happens once at most.
// Stepping off either end gives none, since KeyAt checks the range.
std::optional<RowKey> OwnerDrawnList::Previous(const std::optional<RowKey>& key,
                                               bool fallback) const {
  const int row = key ? RowOf(*key) : -1;
  if (row >= 0) return KeyAt(row - 1);
  if (!fallback) return std::nullopt;
  const std::optional<RowKey> mark = MarkKey();
  return mark ? Previous(*mark, false) : std::nullopt;
}

std::optional<RowKey> OwnerDrawnList::Next(const std::optional<RowKey>& key, bool fallback) const {
  const int row = key ? RowOf(*key) : -1;
  if (row >= 0) return KeyAt(row + 1);
  return fallback ? MarkKey() : std::nullopt;
}

// Selects the row that moved into the gap, or the new last row when the last was removed, whatever
// was selected before. Of 4 rows, removing row 1 selects row 1 and removing row 3 selects row 2.
bool OwnerDrawnList::RemoveRow(int row) {
  if (!rows_->Remove(row)) return false;
  if (rows_->HasRow(row)) {
    SelectRow(row);
  } else if (RowCount() > 0 && row > 0) {
    SelectRow(row - 1);
  }
  return true;
}

void OwnerDrawnList::SelectRow(int row) {
  if (!rows_->HasRow(row)) return;
  const QModelIndex index = rows_->index(row);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

void OwnerDrawnList::SortRows(const RowComparison& compare) {
  rows_->Sort([&compare](const ListRow& a, const ListRow& b) {
    // Rows without a key go first. Two of them compare as equal, which the sort needs for a
    // consistent order.
    if (!a.key || !b.key) return !a.key && b.key;
    return compare(*a.key, *b.key) < 0;
  });
}

QRect OwnerDrawnList::RowRect(int row) const {
  return rows_->HasRow(row) ? visualRect(rows_->index(row)) : QRect();
}

// Images are numbered in the order they are added, and a row's image is such a number. A null
// image takes no number, so after a false result the next image gets the number this one would
// have had.
bool OwnerDrawnList::AddImage(const QImage& image, const QColor& transparent) {
  if (image.isNull()) return false;
  const QImage keyed = WithTransparentColour(image, transparent);
  images_.push_back(QPixmap::fromImage(
      keyed.size() == kIconSize
          ? keyed
          : keyed.scaled(kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  viewport()->update();
  return true;
}

const QPixmap* OwnerDrawnList::Image(int index) const {
  return index >= 0 && index < static_cast<int>(images_.size())
             ? &images_[static_cast<std::size_t>(index)]
             : nullptr;
}

RowStyle OwnerDrawnList::Style() const {
  RowStyle style;
  style.window = palette().color(QPalette::Base);
  style.highlight = palette().color(QPalette::Highlight);
  style.text = palette().color(QPalette::ButtonText);
  style.highlightText = palette().color(QPalette::HighlightedText);
  style.normalFont = font();
  style.boldFont = font();
  style.boldFont.setBold(true);
  // Half the width of an "x", rounded down: 7 pixels give an inset of 3.
  style.inset = QFontMetrics(font()).horizontalAdvance(QLatin1Char('x')) / 2;
  style.iconSize = images_.empty() ? QSize() : images_.front().size();
  return style;
}

int OwnerDrawnList::TextWidth(const QString& text, const QFont* font) const {
  return QFontMetrics(font != nullptr ? *font : this->font()).horizontalAdvance(text);
}

void OwnerDrawnList::keyPressEvent(QKeyEvent* event) {
  // Left and Right are swallowed here because they are reported on release. Character keys also
  // stop here, so the base class never starts its search by typed text.
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    event->accept();
    return;
  }
  if (IsCharacterKey(*event)) {
    event->accept();
    emit ListChoose(controlId_);
    return;
  }
  QListView::keyPressEvent(event);
}

void OwnerDrawnList::keyReleaseEvent(QKeyEvent* event) {
  // A held key can send repeated releases; skipping those reports it once, when it is really let
  // go.
  if (!event->isAutoRepeat()) {
    if (event->key() == Qt::Key_Left) emit KeyPrev(controlId_);
    if (event->key() == Qt::Key_Right) emit KeyNext(controlId_);
  }
  QListView::keyReleaseEvent(event);
}

// A press selects the row under it and nothing more: dragging neither moves the selection nor
// starts a drag, so that the release can tell whether the tap ended on the row it selected.
void OwnerDrawnList::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() != Qt::NoButton) return;
  QListView::mouseMoveEvent(event);
}

void OwnerDrawnList::mouseReleaseEvent(QMouseEvent* event) {
  QListView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const int selected = SelectedRow();
  if (selected >= 0 && RowRect(selected).contains(event->position().toPoint())) {
    emit ListChoose(controlId_);
  }
}

void OwnerDrawnList::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  if (RowCount() > 0 || !hasFocus()) return;
  // An empty list still shows that it has the focus, over where its first row would be.
  QPainter painter(viewport());
  // With no row to measure, the height comes from the painter, using the same style as real rows.
  const QRect firstRow(0, 0, viewport()->width(), painter_.RowHeight(Style()));
  RowDelegate::DrawFocusFrame(painter, firstRow, *this, QStyle::State_HasFocus);
}

bool OwnerDrawnList::TextLess(const ListRow& first, const ListRow& second) const {
  return collator_.compare(first.texts.value(0), second.texts.value(0)) < 0;
}

// A binary search for the first row that sorts after the new one, so equal texts keep their order
// of insertion: into a, b, b, c a further b goes at place 3. It works only while the rows are
// already in TextLess order.
int OwnerDrawnList::SortedPlace(const ListRow& row) const {
  int low = 0;
  int high = RowCount();
  while (low < high) {
    const int middle = (low + high) / 2;
    if (TextLess(row, rows_->Row(middle))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace tw
