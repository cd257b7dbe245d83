#include "ItemScreen.h"

#include <QResizeEvent>
#include <utility>

#include "BundledResources.h"
#include "HtmlView.h"
#include "ProgressBar.h"
#include "TransparentColour.h"

namespace tw {

ItemGeometry LayOutItemScreen(const QRect& client, int stripHeight) {
  // Top plus height, since QRect::bottom() is one less. A client of 240 x 268 at 0,0 with a strip
  // of 20 gives a view 248 high and a strip at -1,248 that is 242 wide.
  const int viewBottom = client.top() + client.height() - stripHeight;
  ItemGeometry geometry;
  geometry.view = QRect(client.left(), client.top(), client.width(), viewBottom - client.top());
  geometry.strip = QRect(client.left() - 1, viewBottom, client.width() + 2, stripHeight);
  return geometry;
}

ItemScreen::ItemScreen(StorageLayout& layout, QWidget* parent)
    : QWidget(parent),
      layout_(layout),
      builder_(layout, false),
      view_(kItemViewId, *this),
      strip_(new ProgressBar(this)) {
  view_.WhenMade([this](HtmlView& view) {
    view.setFrameShape(QFrame::NoFrame);
    // The marker's red corners are see-through on the page as in the headline list.
    view.SetInlineImageSource([this](const QString& name) {
      if (!IsPodcastMarkerSource(name.toStdU16String())) return QImage();
      // marker_ is read at each request, so this one source serves every item shown later.
      return WithTransparentColour(ResourceBitmap(marker_), kTransparentRed);
    });
    setFocusProxy(&view);
    connect(&view, &HtmlView::LinkClicked, this, &ItemScreen::LinkClicked);
    connect(&view, &HtmlView::KeyPrev, this, &ItemScreen::KeyPrev);
    connect(&view, &HtmlView::KeyNext, this, &ItemScreen::KeyNext);
  });
  strip_->hide();
}

ItemScreen::~ItemScreen() = default;

void ItemScreen::ApplyViewOptions(const AppOptions& options) {
  view_.SetOptions(ApplyingViewOptions(options));
}

void ItemScreen::ShowItem(ChannelPtr channel, const ItemKey& item) {
  if (!channel) return;
  channel_ = std::move(channel);
  item_ = item;
  OptionalText page;
  if (const FeedItem* shown = channel_->ItemOf(item_)) {
    marker_ = builder_.PodcastMarkerBitmap(channel_.get(), shown);
    page = builder_.BuildItemPage(*channel_, *shown);
  }
  HtmlView& view = view_.Get();
  if (const auto folder = layout_.DataFolder()) view.SetDataFolder(*folder);
  view.SetContent(QString::fromStdU16String(page.value_or(u"")));
}

void ItemScreen::ShowStrip(bool shown) {
  stripShown_ = shown;
  Layout();
}

void ItemScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Makes the view on the first resize. Layout itself only places a view that exists, so ShowStrip
  // on a screen not yet laid out does not create one.
  view_.Get();
  Layout();
}

void ItemScreen::Layout() {
  const ItemGeometry geometry = LayOutItemScreen(rect(), stripShown_ ? strip_->StripHeight() : 0);
  // A hidden screen is given an empty rectangle, but its view keeps the size it is shown at, so
  // that a page put on it meanwhile is laid out for the size it will be seen at rather than a
  // word to a line for an empty view.
  HtmlView* view = view_.IfMade();
  if (view && !rect().isEmpty()) view->setGeometry(geometry.view);
  strip_->setGeometry(geometry.strip);
  strip_->setVisible(stripShown_);
}

}  // namespace tw
