/*
 * Shows channels as rows of a sorted list, with an optional progress strip below it. The list
 * knows a channel just by its row key, the channel's ID, and held_ maps that ID back to the
 * channel; lookups by row, selection or neighbour all go through Held. Fill and RemoveRow change
 * the list and the map together, so that a listed key can still be resolved. The width of the
 * counts column depends on the device and the window, so SetSmartphone and resizeEvent both
 * measure it again.
 */
#include "CategoryScreen.h"

#include <QResizeEvent>
#include <vector>

#include "BundledResources.h"
#include "ChannelRowText.h"
#include "OwnerDrawnList.h"
#include "ProgressBar.h"
#include "ShownChannels.h"
#include "TransparentColour.h"

namespace tw {

namespace {

// In the order of ChannelRowIcon.
constexpr int kRowIconBitmaps[] = {1024, 1044, 1045};

}  // namespace

CategoryScreen::CategoryScreen(QWidget* parent)
    : QWidget(parent),
      painter_([this](const RowKey& row) {
        // Asked by key at the time of painting, so the answer follows the channel's present state;
        // a key that is not held counts as having no new items.
        const ChannelPtr channel = Held(row);
        return channel && ChannelHasNewItems(*channel);
      }),
      list_(
          new OwnerDrawnList(kChannelListId, painter_, OwnerDrawnList::Order::ByFirstColumn, this)),
      strip_(new ProgressBar(this)) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  list_->setFrameStyle(QFrame::Box | QFrame::Plain);
  list_->setLineWidth(1);
  // The list numbers its images as they are added, and rows pass a ChannelRowIcon value as that
  // number, so the two orders must agree.
  for (const int bitmap : kRowIconBitmaps) {
    list_->AddImage(ResourceBitmap(bitmap), kTransparentRed);
  }
  strip_->hide();
  setFocusProxy(list_);
  connect(list_, &OwnerDrawnList::ListChoose, this, &CategoryScreen::OpenChannelRequested);
  // The counts column is measured once the screen knows its device and its width (SetSmartphone,
  // resizeEvent): measuring needs the fonts, which are still loading while the screens are made.
}

CategoryScreen::~CategoryScreen() = default;

void CategoryScreen::SetSmartphone(bool smartphone) {
  smartphone_ = smartphone;
  MeasureCountColumn();
}

void CategoryScreen::Fill(const ChannelStore& store, bool newChannelsOnly) {
  Empty();
  std::vector<ListRow> rows;
  for (const ChannelPtr& channel : ShownChannels(store, newChannelsOnly)) {
    // The channel is held before its row reaches the list, so that the painter can resolve the key
    // from the first paint.
    held_.emplace(channel->ID, channel);
    rows.push_back(RowFor(*channel));
  }
  list_->ReplaceRows(std::move(rows));
}

void CategoryScreen::Empty() {
  list_->DeleteAllRows();
  held_.clear();
}

int CategoryScreen::RowCount() const { return list_->RowCount(); }

int CategoryScreen::SelectedRow() const { return list_->SelectedRow(); }

ChannelPtr CategoryScreen::ChannelAt(int row) const { return Held(list_->KeyAt(row)); }

ChannelPtr CategoryScreen::SelectedChannel() const { return ChannelAt(SelectedRow()); }

ChannelPtr CategoryScreen::FirstChannel() const { return Held(list_->FirstKey()); }

ChannelPtr CategoryScreen::PreviousChannel(const Channel& channel, bool fallback) const {
  return Held(list_->Previous(RowKey{channel.ID}, fallback));
}

ChannelPtr CategoryScreen::NextChannel(const Channel& channel, bool fallback) const {
  return Held(list_->Next(RowKey{channel.ID}, fallback));
}

ChannelList CategoryScreen::ListedChannels() const {
  ChannelList channels;
  for (int row = 0; row < RowCount(); ++row) channels.push_back(ChannelAt(row));
  return channels;
}

void CategoryScreen::UpdateChannel(const Channel& channel, bool newChannelsOnly) {
  const int row = RowOf(channel);
  if (row < 0) return;
  // With the filter on, a channel whose last new item has been read leaves the list instead of
  // being updated.
  if (newChannelsOnly && !ChannelHasNewItems(channel)) {
    RemoveRow(row);
  } else {
    ShowValues(row, channel);
  }
}

void CategoryScreen::SetChannelIcon(const Channel& channel) {
  const int row = RowOf(channel);
  if (row >= 0) list_->SetRowImage(row, static_cast<int>(ReadChannelRowValues(channel).icon));
}

void CategoryScreen::SelectChannel(const Channel& channel) { list_->SelectRow(RowOf(channel)); }

void CategoryScreen::RemoveRow(int row) {
  // The key is read first, because after the removal this row number means the next row or none.
  const std::optional<RowKey> key = list_->KeyAt(row);
  list_->RemoveRow(row);
  // The channel is let go only when no other row still carries its key.
  if (key && list_->RowOf(*key) < 0) held_.erase(key->channelId);
}

void CategoryScreen::ShowStrip(bool shown) {
  stripShown_ = shown;
  Layout();
}

void CategoryScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A width of zero, as before the first real layout, gives nothing to measure for.
  if (event->size().width() > 0) MeasureCountColumn();
  Layout();
}

ListRow CategoryScreen::RowFor(const Channel& channel) const {
  const ChannelRowValues values = ReadChannelRowValues(channel);
  return {{values.title, ChannelCountText(values.itemCount, values.newItemCount, narrowCounts_)},
          static_cast<int>(values.icon),
          RowKey{channel.ID}};
}

// The counts and the icon first: a new title may move the row to another place.
void CategoryScreen::ShowValues(int row, const Channel& channel) {
  const ChannelRowValues values = ReadChannelRowValues(channel);
  list_->SetRowImage(row, static_cast<int>(values.icon));
  list_->SetRowText(row, 1, ChannelCountText(values.itemCount, values.newItemCount, narrowCounts_));
  // Setting the title only when it differs spares the list a needless re-sort.
  if (list_->RowText(row, 0) != values.title) list_->SetRowText(row, 0, values.title);
}

ChannelPtr CategoryScreen::Held(const std::optional<RowKey>& row) const {
  if (!row) return nullptr;
  const auto found = held_.find(row->channelId);
  return found == held_.end() ? nullptr : found->second;
}

int CategoryScreen::RowOf(const Channel& channel) const { return list_->RowOf(RowKey{channel.ID}); }

void CategoryScreen::Layout() {
  const int stripHeight = stripShown_ ? strip_->StripHeight() : 0;
  // At a height of 200 with a strip of 20 this is 181: the list covers pixels 1 to 180 and the
  // strip starts at 181. Without a strip it is 201, which puts the list's bottom border just out
  // of sight.
  const int listBottom = height() - stripHeight + 1;
  // One pixel beyond each side, so that the list's side borders are out of sight.
  list_->setGeometry(-1, 1, width() + 2, listBottom - 1);
  strip_->setGeometry(-1, listBottom, width() + 2, height() - listBottom);
  strip_->setVisible(stripShown_);
}

void CategoryScreen::MeasureCountColumn() {
  const bool narrow = NarrowChannelCounts(smartphone_, ScreenWidth());
  const QFont bold = list_->Style().boldFont;
  // Measured in bold, the wider face, so that the counts fit in bold rows too.
  painter_.SetCountWidth(list_->TextWidth(ChannelCountColumnSample(narrow), &bold));
  if (narrow != narrowCounts_) {
    narrowCounts_ = narrow;
    // The rows hold finished count texts, so a switch between the narrow and the wide form has to
    // write them all again.
    for (int row = 0; row < RowCount(); ++row) {
      if (const ChannelPtr channel = ChannelAt(row)) ShowValues(row, *channel);
    }
  }
  list_->viewport()->update();
}

// The phone's screen is the main window here: the screen takes its width.
int CategoryScreen::ScreenWidth() const { return window()->width(); }

}  // namespace tw
