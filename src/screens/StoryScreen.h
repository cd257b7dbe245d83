#pragma once

// The story of an item: the web page its link points to, as a refresh stored it in the channel's
// folder for reading offline. Nothing is fetched; a story that was not stored shows an empty page.
// Links followed on the page are reported, for the shell to hand to the browser.

#include <QWidget>

#include "AppOptions.h"
#include "LazyHtmlView.h"
#include "PageScreen.h"
#include "RefreshObserver.h"
#include "StorageLayout.h"

namespace tw {

class HtmlView;

inline constexpr int kStoryViewId = 151;

class StoryScreen : public QWidget, public PageScreen {
  Q_OBJECT

public:
  explicit StoryScreen(StorageLayout& layout, QWidget* parent = nullptr);
  ~StoryScreen() override;

  void ApplyViewOptions(const AppOptions& options) override;

  // Nothing without a channel; an item the channel no longer holds shows an empty page.
  void ShowStory(ChannelPtr channel, const ItemKey& item);
  const ChannelPtr& CurrentChannel() const { return channel_; }
  const ItemKey& CurrentItem() const { return item_; }

  HtmlView& View() const { return view_.Get(); }
  HtmlView& PageView() override { return view_.Get(); }

signals:
  // Relative addresses are resolved against the item's link, the page's own address.
  void LinkClicked(const QString& address);
  void KeyPrev(int controlId);
  void KeyNext(int controlId);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void FollowLink(const QString& address);

  StorageLayout& layout_;
  ChannelPtr channel_;
  ItemKey item_;
  // The address the story was fetched from.
  QString storyAddress_;
  LazyHtmlView view_;
};

}  // namespace tw
