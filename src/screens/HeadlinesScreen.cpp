/*
 * Shows one channel as an HTML header, a list of its headlines or a single error row, and a
 * progress strip when asked. ShowChannel takes the channel, builds the header and fills the rows,
 * sorting them if the view asks for it. Later calls translate between item keys and row keys
 * through rowsList_, the ID of the item list the rows were made from, so a key from another list
 * finds no row. Once the channel's items are replaced, the rows have to be filled again before
 * their positions are used; ItemsReplaced and Reorder both see to that.
 */
#include "HeadlinesScreen.h"

#include <QResizeEvent>
#include <utility>
#include <vector>

#include "BundledResources.h"
#include "HeadlineOrder.h"
#include "HtmlEscape.h"
#include "HtmlView.h"
#include "OwnerDrawnList.h"
#include "ProgressBar.h"
#include "Resources.h"
#include "Text.h"
#include "TransparentColour.h"

namespace tw {

namespace {

constexpr double kHeaderShare = 0.15;
// Titles and error texts are cut where the list's row buffers ended.
constexpr std::size_t kRowTextLimit = 519;
// What the rows carry: the painter draws the first two; the link lets a list filled again find
// the headline that was selected.
constexpr int kTitleColumn = 0;
constexpr int kLinkColumn = 2;

QString RowText(const OptionalText& text) {
  // Cut before decoding, so the limit applies to the text with its character references still
  // written out.
  return QString::fromStdU16String(DecodeHtmlText(CopyText(text.value_or(u""), kRowTextLimit)));
}

// Above the headlines, which did come: the lead and then every reason.
ListRow OfflineFailuresRow(const Channel& channel) {
  // All failures share one row, joined by spaces, and the joined text is cut as a whole by
  // RowText. The row has no key, so it stands for no item.
  std::u16string text = ResourceString(StringId::OfflineFilesFailed);
  for (const std::u16string& failure : channel.offlineFailures) text += u' ' + failure;
  return {QStringList{RowText(text)}, 0, std::nullopt};
}

ViewRect ClientOf(const QWidget& view) { return {0, 0, view.width(), view.height()}; }

}  // namespace

// A client 240 wide and 310 high at the origin with a strip of 20 gives a header of 46 (46.5 cut
// down), a list from 46 to 291 and a strip of 19 below it. List and strip reach one pixel past
// both sides; with a strip height of 0 the list also runs one pixel past the bottom and the
// strip's rectangle is empty.
HeadlinesGeometry LayOutHeadlines(const QRect& client, int stripHeight) {
  const int headerHeight = static_cast<int>(client.height() * kHeaderShare);
  const int bottom = client.top() + client.height();
  HeadlinesGeometry geometry;
  geometry.header = QRect(client.left(), client.top(), client.width(), headerHeight);
  const int listTop = client.top() + headerHeight;
  const int listBottom = bottom - stripHeight + 1;
  geometry.list = QRect(client.left() - 1, listTop, client.width() + 2, listBottom - listTop);
  geometry.strip = QRect(client.left() - 1, listBottom, client.width() + 2, bottom - listBottom);
  return geometry;
}

HeadlinesScreen::HeadlinesScreen(ChannelStore& store, StorageLayout& layout, QWidget* parent)
    : QWidget(parent),
      store_(store),
      layout_(layout),
      builder_(std::in_place, layout, false),
      painter_([this](const RowKey& row) -> std::optional<bool> {
        // ItemOfRow uses channel_ unchecked, so the test for a channel has to come first; there is
        // none until ShowChannel is called.
        const FeedItem* item = channel_ ? ItemOfRow(row) : nullptr;
        return item ? std::optional<bool>(item->read) : std::nullopt;
      }),
      header_(kHeadlinesHeaderId, *this),
      list_(new OwnerDrawnList(kHeadlineListId, painter_, OwnerDrawnList::Order::AsInserted, this)),
      strip_(new ProgressBar(this)) {
  header_.WhenMade([](HtmlView& header) {
    header.setFrameShape(QFrame::NoFrame);
    header.setFocusPolicy(Qt::NoFocus);
    header.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header.SetShrink(true);
  });
  // Added in the array's order, because HeadlineRowIcon returns an index into this same array and
  // RowFor uses it as the row's image number.
  for (const int bitmap : kHeadlineRowBitmaps) {
    list_->AddImage(ResourceBitmap(bitmap), kTransparentRed);
  }
  strip_->hide();
  setFocusProxy(list_);

  connect(list_, &OwnerDrawnList::ListChoose, this, &HeadlinesScreen::OpenSelected);
  connect(list_, &OwnerDrawnList::KeyPrev, this, &HeadlinesScreen::KeyPrev);
  connect(list_, &OwnerDrawnList::KeyNext, this, &HeadlinesScreen::KeyNext);
}

HeadlinesScreen::~HeadlinesScreen() = default;

void HeadlinesScreen::ApplyViewOptions(const AppOptions& options) {
  // The values are copied into the callback, so it does not depend on the options object living
  // on.
  header_.SetOptions([zoom = static_cast<int>(options.TextSize),
                      clearType = options.ClearType != 0](HtmlView& header) {
    header.SetZoom(zoom);
    header.SetClearType(clearType);
  });
}

// The builder takes the form of device when it is constructed, so a new one is made. A header
// already on show keeps its page until RebuildHeader next runs.
void HeadlinesScreen::SetSmartphone(bool smartphone) { builder_.emplace(layout_, smartphone); }

void HeadlinesScreen::ShowChannel(ChannelPtr channel) {
  if (!channel) return;
  channel_ = std::move(channel);
  RebuildHeader();
  FillRows();
  // FillRows leaves the rows in the channel's own order, which is what SortKind::None means here.
  if (store_.view.sortKind != SortKind::None) SortRows();
}

void HeadlinesScreen::UpdateItem(const ItemKey& item, bool newOnly) {
  const std::optional<RowKey> key = RowKeyOf(item);
  const int row = key ? list_->RowOf(*key) : -1;
  if (row < 0) return;
  // The row goes whatever the item's read state is, so with newOnly the caller should pass only
  // items that no longer belong in the list.
  if (newOnly) {
    list_->RemoveRow(row);
    return;
  }
  const FeedItem* shown = channel_->ItemOf(item);
  if (!shown) return;
  const ListRow values = RowFor(*shown, item.position);
  // Date and link stay as they were filled. The title's weight needs no update here, as the
  // painter asks for the read state when it draws.
  list_->SetRowText(row, kTitleColumn, values.texts.value(kTitleColumn));
  list_->SetRowImage(row, values.image);
}

void HeadlinesScreen::SelectItem(const ItemKey& item) {
  const std::optional<RowKey> key = RowKeyOf(item);
  if (key) list_->SelectRow(list_->RowOf(*key));
}

std::optional<ItemKey> HeadlinesScreen::PreviousItem(const ItemKey& item, bool fallback) const {
  return ItemKeyOf(list_->Previous(RowKeyOf(item), fallback));
}

std::optional<ItemKey> HeadlinesScreen::NextItem(const ItemKey& item, bool fallback) const {
  return ItemKeyOf(list_->Next(RowKeyOf(item), fallback));
}

std::optional<ItemKey> HeadlinesScreen::SelectedItem() const {
  return ItemKeyOf(list_->KeyAt(list_->SelectedRow()));
}

// Enough after a change of read states alone, since the painter asks for them while drawing; texts
// and icons are not renewed.
void HeadlinesScreen::Redraw() { list_->viewport()->update(); }

void HeadlinesScreen::Reorder() {
  if (!channel_) return;
  if (store_.view.sortKind == SortKind::None) {
    // Sorting has rearranged the rows, so the channel's own order can only be had back by filling
    // them again.
    FillRows();
  } else {
    // Sorting reads the rows' items, which must be those of the list the channel holds.
    if (!RowsAreLive()) FillRows();
    SortRows();
  }
}

void HeadlinesScreen::ItemsReplaced(const Channel& channel) {
  // Compares the objects, not their IDs. It also returns when no channel is shown, which
  // RowsAreLive relies on, as it uses channel_ unchecked.
  if (channel_.get() != &channel) return;
  if (RowsAreLive()) return;
  // Only the link is kept from the old selection: its item may be gone.
  const int selected = list_->SelectedRow();
  // Read before FillRows, which replaces the row it belongs to.
  const QString selectedLink = list_->RowText(selected, kLinkColumn);
  FillRows();
  if (store_.view.sortKind != SortKind::None) SortRows();
  if (selected < 0 || selectedLink.isEmpty()) return;
  // Searched after sorting, so the row found is the one the headline ends up in. Where several
  // rows share the link, the topmost is selected.
  for (int row = 0; row < list_->RowCount(); ++row) {
    if (list_->RowText(row, kLinkColumn) == selectedLink) {
      list_->SelectRow(row);
      return;
    }
  }
}

void HeadlinesScreen::ShowStrip(bool shown) {
  stripShown_ = shown;
  Layout();
}

void HeadlinesScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Makes the header's view if there is none yet, since Layout places only one that already
  // exists.
  header_.Get();
  Layout();
}

void HeadlinesScreen::FillRows() {
  std::vector<ListRow> rows;
  // Needs a channel. The list ID and the number of failures record what the rows are made from:
  // RowsAreLive compares them later, and the list ID goes into every item key made from a row.
  rowsList_ = channel_->ItemListId();
  rowsFailures_ = channel_->offlineFailures.size();
  if (channel_->hasErrors) {
    // The mode is set before ReplaceRows in both branches, because the height of a row depends on
    // it: three lines for the error, two for a headline.
    painter_.SetMode(HeadlineRowPainter::Mode::MessageRow);
    rows.push_back({QStringList{RowText(channel_->errorText)}, 0, std::nullopt});
  } else {
    painter_.SetMode(HeadlineRowPainter::Mode::Headlines);
    if (!channel_->offlineFailures.empty()) rows.push_back(OfflineFailuresRow(*channel_));
    const bool newOnly = store_.view.newHeadlinesOnly;
    const Channel::ItemList& items = channel_->Items();
    for (std::size_t position = 0; position < items.size(); ++position) {
      const FeedItem& item = *items[position];
      // Skipped items still count in the position. If items 0 and 1 are read and 2 is new, the
      // only row carries position 2 and so still leads to its item.
      if (newOnly && item.read) continue;
      rows.push_back(RowFor(item, static_cast<int>(position)));
    }
  }
  list_->ReplaceRows(std::move(rows));
}

void HeadlinesScreen::SortRows() {
  const SortKind kind = store_.view.sortKind;
  const SortDirection direction = store_.view.sortDirection;
  list_->SortRows([this, kind, direction](const RowKey& first, const RowKey& second) {
    const FeedItem* a = ItemOfRow(first);
    const FeedItem* b = ItemOfRow(second);
    // A key without an item compares as equal instead of being followed through a null pointer.
    return a && b ? CompareHeadlines(*a, *b, kind, direction) : 0;
  });
}

// The error row is always made again: a later failure has another text.
bool HeadlinesScreen::RowsAreLive() const {
  // The first test covers a channel that has recovered while its error row is still on show, the
  // second one that has failed since its headlines were filled.
  if (ShowsMessageRow() || channel_->hasErrors) return false;
  return rowsList_ == channel_->ItemListId() && rowsFailures_ == channel_->offlineFailures.size();
}

const FeedItem* HeadlinesScreen::ItemOfRow(const RowKey& row) const {
  // Uses the list the rows were made from, not the channel's present one, so that a position is
  // looked up together with the list it counts in.
  return channel_->ItemOf({row.channelId, rowsList_, row.position});
}

// The date is kept as shown when the row is made: the list is filled again whenever the items
// change.
ListRow HeadlinesScreen::RowFor(const FeedItem& item, int position) const {
  const int icon = HeadlineRowIcon(builder_->PodcastMarkerBitmap(channel_.get(), &item));
  return {QStringList{RowText(item.title), QString::fromStdU16String(item.DisplayDate()),
                      QString::fromStdU16String(item.link.value_or(u""))},
          icon, RowKey{channel_->ID, position}};
}

std::optional<RowKey> HeadlinesScreen::RowKeyOf(const ItemKey& item) const {
  // A row key carries no list ID, so this is where an outdated item is turned away; otherwise
  // position 3 of an earlier list would name whatever row has position 3 now.
  if (!channel_ || item.channelId != channel_->ID || item.list != rowsList_) return std::nullopt;
  return RowKey{item.channelId, item.position};
}

std::optional<ItemKey> HeadlinesScreen::ItemKeyOf(const std::optional<RowKey>& row) const {
  if (!row) return std::nullopt;
  // The reverse of RowKeyOf: the list ID that the row key lacks is put back from rowsList_.
  return ItemKey{row->channelId, rowsList_, row->position};
}

void HeadlinesScreen::RebuildHeader() {
  if (!channel_) return;
  HtmlView& header = header_.Get();
  if (const auto folder = layout_.DataFolder()) header.SetDataFolder(*folder);
  // The page is built for the view's size at this moment, so the geometry has to be set before. If
  // no page can be built, the header is emptied.
  const OptionalText page = builder_->BuildChannelHeader(*channel_, ClientOf(header));
  header.SetContent(QString::fromStdU16String(page.value_or(u"")));
}

void HeadlinesScreen::Layout() {
  const int stripHeight = stripShown_ ? strip_->StripHeight() : 0;
  const HeadlinesGeometry geometry = LayOutHeadlines(rect(), stripHeight);
  list_->setGeometry(geometry.list);
  strip_->setGeometry(geometry.strip);
  strip_->setVisible(stripShown_);
  HtmlView* header = header_.IfMade();
  if (!header) return;
  // Compared before setGeometry, after which the two sizes would no longer differ.
  const bool headerChanged = header->size() != geometry.header.size();
  header->setGeometry(geometry.header);
  // The header page is sized to its view, so it is made again for the new size; a hidden
  // screen's empty header keeps the page it has.
  if (headerChanged && !geometry.header.isEmpty()) RebuildHeader();
}

void HeadlinesScreen::OpenSelected() {
  const std::optional<ItemKey> item = SelectedItem();
  // A message row has no key and so no item, which means that choosing it opens nothing.
  if (item && channel_) emit OpenItemRequested(channel_, *item);
}

}  // namespace tw
