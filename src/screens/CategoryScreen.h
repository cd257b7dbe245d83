#pragma once

// The program's home screen: one row per channel of the categories the store shows, with the
// channel's state icon, its title (bold while it has new items) and its counts of new and all
// items, in ascending title order whatever order the store has. While channels are refreshed a
// progress strip shows at the bottom.
//
// Rows name their channels by ID; the screen keeps the channels it lists alive, so a row always
// has its channel, also one that has left the store meanwhile. Refresh workers never call it
// directly: their reports are queued onto the user-interface thread first.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "ChannelRowPainter.h"
#include "ChannelStore.h"
#include "RefreshObserver.h"
#include "StripScreen.h"

namespace tw {

class OwnerDrawnList;
class ProgressBar;
struct ListRow;
struct RowKey;

inline constexpr int kChannelListId = 121;

class CategoryScreen : public QWidget, public StripScreen {
  Q_OBJECT

public:
  explicit CategoryScreen(QWidget* parent = nullptr);
  ~CategoryScreen() override;

  // On a Smartphone with a screen narrower than 240 pixels the counts show new items alone.
  void SetSmartphone(bool smartphone);

  // Lists the shown categories' channels; with `newChannelsOnly` only those with new items.
  void Fill(const ChannelStore& store, bool newChannelsOnly);
  // Deletes every row.
  void Empty();

  int RowCount() const;
  // -1 when no row is selected.
  int SelectedRow() const;
  // None for a row that does not exist.
  ChannelPtr ChannelAt(int row) const;
  ChannelPtr SelectedChannel() const;
  ChannelPtr FirstChannel() const;
  // The channels of the row above (below) the channel's row; none at the top (bottom). For a
  // channel without a row, with the fallback the neighbour of the selection mark.
  ChannelPtr PreviousChannel(const Channel& channel, bool fallback) const;
  ChannelPtr NextChannel(const Channel& channel, bool fallback) const;
  // The channels from the top row down.
  ChannelList ListedChannels() const;

  // A channel without a row is left alone. With `newChannelsOnly` a channel without new items
  // loses its row and a neighbour is selected; otherwise the row shows the channel as it is now.
  void UpdateChannel(const Channel& channel, bool newChannelsOnly);
  void SetChannelIcon(const Channel& channel);
  void SelectChannel(const Channel& channel);
  // The row that takes its place is selected, else the one above it.
  void RemoveRow(int row);

  OwnerDrawnList& List() const { return *list_; }
  int CountColumnWidth() const { return painter_.CountWidth(); }
  bool NarrowCounts() const { return narrowCounts_; }

  ProgressBar& Strip() override { return *strip_; }
  void ShowStrip(bool shown) override;
  bool StripShown() const { return stripShown_; }

signals:
  // The user chose a row: a tap on the selected row, Enter or a character key.
  void OpenChannelRequested();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  ListRow RowFor(const Channel& channel) const;
  void ShowValues(int row, const Channel& channel);
  ChannelPtr Held(const std::optional<RowKey>& row) const;
  int RowOf(const Channel& channel) const;
  void Layout();
  // The counts column follows the screen width; a change of form rewrites every row's counts.
  void MeasureCountColumn();
  int ScreenWidth() const;

  ChannelRowPainter painter_;
  OwnerDrawnList* list_;
  ProgressBar* strip_;
  bool stripShown_ = false;
  bool smartphone_ = false;
  bool narrowCounts_ = false;
  std::unordered_map<std::int32_t, ChannelPtr> held_;
};

}  // namespace tw
