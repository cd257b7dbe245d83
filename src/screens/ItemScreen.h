#pragma once

// The page of one item: the channel's banner, the item's title with its podcast marker, its
// description and its date. A progress strip at the bottom shows podcast downloads and refreshes.
// Links followed on the page are reported, for the shell to hand to the browser.
//
// The item is kept as its key, which names nothing once a refresh has given the channel a new
// list.

#include <QRect>
#include <QWidget>

#include "AppOptions.h"
#include "ItemPageBuilder.h"
#include "LazyHtmlView.h"
#include "PageScreen.h"
#include "RefreshObserver.h"
#include "StorageLayout.h"
#include "StripScreen.h"

namespace tw {

class HtmlView;
class ProgressBar;

inline constexpr int kItemViewId = 141;

struct ItemGeometry {
  QRect view;
  QRect strip;
};
// The view above the strip; the strip is one pixel wider on each side, and empty when hidden.
ItemGeometry LayOutItemScreen(const QRect& client, int stripHeight);

class ItemScreen : public QWidget, public PageScreen, public StripScreen {
  Q_OBJECT

public:
  explicit ItemScreen(StorageLayout& layout, QWidget* parent = nullptr);
  ~ItemScreen() override;

  void ApplyViewOptions(const AppOptions& options) override;

  // Nothing without a channel; an item the channel no longer holds shows an empty page.
  void ShowItem(ChannelPtr channel, const ItemKey& item);
  const ChannelPtr& CurrentChannel() const { return channel_; }
  const ItemKey& CurrentItem() const { return item_; }
  // The marker picture the page shows for the item's podcast, as of ShowItem.
  int PodcastMarker() const { return marker_; }

  HtmlView& View() const { return view_.Get(); }
  HtmlView& PageView() override { return view_.Get(); }
  ProgressBar& Strip() override { return *strip_; }
  void ShowStrip(bool shown) override;
  bool StripShown() const { return stripShown_; }

signals:
  void LinkClicked(const QString& address);
  // Left and Right released on a page that has nothing to scroll sideways.
  void KeyPrev(int controlId);
  void KeyNext(int controlId);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Layout();

  StorageLayout& layout_;
  ItemPageBuilder builder_;
  ChannelPtr channel_;
  ItemKey item_;
  int marker_ = kNewsPageBitmap;
  LazyHtmlView view_;
  ProgressBar* strip_;
  bool stripShown_ = false;
};

}  // namespace tw
