#pragma once

// One channel's headlines: a header strip with the channel's title or logo, and below it the list
// of its items, each with its podcast icon, its title (bold while unread) and its date. The list
// can be limited to unread items and sorted by date or read status, as the store's view settings
// say. When the channel's last refresh failed the list shows the error instead. A progress strip
// at the bottom shows refreshes and podcast downloads.
//
// Rows name their items by their places in the list the channel held when the rows were made, and
// the screen hands out item keys of that list: once the channel holds a new list (a refresh's
// result came), they name nothing until the rows are made again.

#include <QRect>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "ChannelStore.h"
#include "HeadlineRowPainter.h"
#include "ItemPageBuilder.h"
#include "LazyHtmlView.h"
#include "RefreshObserver.h"
#include "StorageLayout.h"
#include "StripScreen.h"

namespace tw {

class HtmlView;
class OwnerDrawnList;
class ProgressBar;

inline constexpr int kHeadlinesHeaderId = 141;
inline constexpr int kHeadlineListId = 132;

// Where the parts of the screen go in its client rectangle: the header takes the top 15 % of the
// height, the list the rest down to the strip (one pixel wider on each side and one lower, which
// hides its side and bottom borders), the strip its height at the bottom, or nothing.
struct HeadlinesGeometry {
  QRect header;
  QRect list;
  QRect strip;
};
HeadlinesGeometry LayOutHeadlines(const QRect& client, int stripHeight);

class HeadlinesScreen : public QWidget, public StripScreen {
  Q_OBJECT

public:
  // The store gives the view settings; the layout's data folder holds the logos and podcasts.
  HeadlinesScreen(ChannelStore& store, StorageLayout& layout, QWidget* parent = nullptr);
  ~HeadlinesScreen() override;

  // The header's text size and ClearType come from the options; it always fits the screen.
  void ApplyViewOptions(const AppOptions& options);
  // On a Smartphone a channel with a logo shows the logo alone in the header.
  void SetSmartphone(bool smartphone);

  // Makes the channel the one shown: its header, and its headlines filled and sorted by the
  // store's settings.
  void ShowChannel(ChannelPtr channel);
  // None until a channel is shown.
  const ChannelPtr& CurrentChannel() const { return channel_; }

  // After the item was marked read: with `newOnly` its row goes (a neighbour is selected),
  // otherwise the row shows the item as it is now. An item without a row is left alone.
  void UpdateItem(const ItemKey& item, bool newOnly);
  // Selects the item's row and makes it the current one, scrolled into view.
  void SelectItem(const ItemKey& item);
  // The rows' neighbours of the item (with the fallback, for an item without a row: the row
  // above the selection mark, and the mark itself); none at the ends of the list.
  std::optional<ItemKey> PreviousItem(const ItemKey& item, bool fallback) const;
  std::optional<ItemKey> NextItem(const ItemKey& item, bool fallback) const;
  // The selected row's item; none without a selection and for the error row.
  std::optional<ItemKey> SelectedItem() const;
  void Redraw();
  // After the sort settings changed: sorted again, or back in feed order when the store asks for
  // no sort.
  void Reorder();
  // A refresh swapped in fresh items for the channel, failed, or found more files missing: when
  // it is the one shown, the list is filled again, the selection staying on the headline with the
  // same link.
  void ItemsReplaced(const Channel& channel);

  HtmlView& Header() const { return header_.Get(); }
  OwnerDrawnList& List() const { return *list_; }
  bool ShowsMessageRow() const {
    return painter_.CurrentMode() == HeadlineRowPainter::Mode::MessageRow;
  }

  ProgressBar& Strip() override { return *strip_; }
  void ShowStrip(bool shown) override;
  bool StripShown() const { return stripShown_; }

signals:
  // The user chose a headline; choosing the error row opens nothing.
  void OpenItemRequested(const ChannelPtr& channel, const ItemKey& item);
  // Left and Right released on the list.
  void KeyPrev(int controlId);
  void KeyNext(int controlId);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void FillRows();
  void SortRows();
  bool RowsAreLive() const;
  const FeedItem* ItemOfRow(const RowKey& row) const;
  ListRow RowFor(const FeedItem& item, int position) const;

  // None for an item of another list than the rows'.
  std::optional<RowKey> RowKeyOf(const ItemKey& item) const;
  std::optional<ItemKey> ItemKeyOf(const std::optional<RowKey>& row) const;

  void RebuildHeader();
  void Layout();
  void OpenSelected();

  ChannelStore& store_;
  StorageLayout& layout_;
  std::optional<ItemPageBuilder> builder_;
  HeadlineRowPainter painter_;
  ChannelPtr channel_;
  // The channel's list that the rows were made of.
  std::uint64_t rowsList_ = 0;
  // How many offline failures the channel had when the rows were made.
  std::size_t rowsFailures_ = 0;
  LazyHtmlView header_;
  OwnerDrawnList* list_;
  ProgressBar* strip_;
  bool stripShown_ = false;
};

}  // namespace tw
