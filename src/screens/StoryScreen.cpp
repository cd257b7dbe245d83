/*
 * Shows an item's stored page and passes its links on. ShowStory remembers the channel, the item
 * and the item's link, reads the file named after the channel's ID and that link, and fills the
 * view; FollowLink later uses the remembered link as the base for relative addresses.
 */
#include "StoryScreen.h"

#include <QResizeEvent>
#include <QUrl>
#include <utility>

#include "FileServices.h"
#include "HtmlView.h"
#include "StorageNames.h"

namespace tw {

StoryScreen::StoryScreen(StorageLayout& layout, QWidget* parent)
    : QWidget(parent), layout_(layout), view_(kStoryViewId, *this) {
  view_.WhenMade([this](HtmlView& view) {
    view.setFrameShape(QFrame::NoFrame);
    setFocusProxy(&view);
    connect(&view, &HtmlView::LinkClicked, this, &StoryScreen::FollowLink);
    connect(&view, &HtmlView::KeyPrev, this, &StoryScreen::KeyPrev);
    connect(&view, &HtmlView::KeyNext, this, &StoryScreen::KeyNext);
  });
}

StoryScreen::~StoryScreen() = default;

void StoryScreen::ApplyViewOptions(const AppOptions& options) {
  view_.SetOptions(ApplyingViewOptions(options));
}

void StoryScreen::ShowStory(ChannelPtr channel, const ItemKey& item) {
  // Leaves before any member changes, so the previous story stays with its matching address.
  if (!channel) return;
  channel_ = std::move(channel);
  item_ = item;
  const FeedItem* shown = channel_->ItemOf(item_);
  storyAddress_ = shown ? QString::fromStdU16String(shown->link.value_or(u"")) : QString();
  // Stays empty when the item, its link or the file's path is lacking; the view is then still
  // given an empty text, which replaces the previous story.
  OptionalText story;
  if (shown && shown->link && !shown->link->empty()) {
    if (const auto path = layout_.DataPath(StoryFileName(channel_->ID, *shown->link))) {
      story = ReadTextFile(*path);
    }
  }
  HtmlView& view = view_.Get();
  if (const auto folder = layout_.DataFolder()) view.SetDataFolder(*folder);
  view.SetContent(QString::fromStdU16String(story.value_or(u"")));
}

// As on the item screen, the view keeps its size while the screen is hidden.
void StoryScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  HtmlView& view = view_.Get();
  if (!rect().isEmpty()) view.setGeometry(rect());
}

// A stored page keeps the links it had on its site, many of them relative to its address.
void StoryScreen::FollowLink(const QString& address) {
  const QUrl link(address);
  const QUrl base(storyAddress_);
  // With a story at /news/today.html, more.html becomes /news/more.html. Addresses starting with
  // tw_ also parse as relative, so they are excluded and go out unchanged, as does everything when
  // the story has no absolute address.
  if (link.isRelative() && base.isValid() && !base.isRelative() && !address.startsWith(u"tw_")) {
    emit LinkClicked(base.resolved(link).toString());
    return;
  }
  emit LinkClicked(address);
}

}  // namespace tw
