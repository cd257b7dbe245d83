#include "QtRefreshObserver.h"

#include <QMetaObject>
#include <algorithm>
#include <limits>

#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "HeadlinesScreen.h"
#include "MainWindow.h"
#include "PodcastCommands.h"
#include "ProgressBar.h"
#include "StripScreen.h"

namespace tw {

namespace {

int StripValue(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

QtRefreshObserver::QtRefreshObserver(CategoryScreen& category, HeadlinesScreen& headlines,
                                     const ChannelStore& store)
    : category_(category), headlines_(headlines), store_(store) {}

QtRefreshObserver::~QtRefreshObserver() = default;

void QtRefreshObserver::Attach(MainWindow* window) { window_ = window; }

void QtRefreshObserver::ChannelStatusChanged(const ChannelPtr& channel) {
  OnUiThread([this, channel] { category_.SetChannelIcon(*channel); });
}

void QtRefreshObserver::ChannelUpdated(const ChannelPtr& channel) {
  OnUiThread([this, channel] {
    category_.UpdateChannel(*channel, store_.view.newChannelsOnly);
    headlines_.ItemsReplaced(*channel);
  });
}

void QtRefreshObserver::BeginProgress(const ChannelPtr& channel, std::optional<StringId> text,
                                      std::int64_t steps) {
  OnUiThread([this, channel, text, steps] { Begin(*channel, text, steps); });
}

void QtRefreshObserver::StepProgress(const ChannelPtr& channel, std::optional<StringId> text) {
  OnUiThread([this, channel, text] { Step(*channel, text); });
}

void QtRefreshObserver::SetProgressPos(const ChannelPtr& channel, std::int64_t position) {
  OnUiThread([this, channel, position] { Position(*channel, position); });
}

void QtRefreshObserver::EndProgress(const ChannelPtr& channel) {
  OnUiThread([this, channel] { End(*channel); });
}

// The item may be gone by now, which its key tells the headlines screen.
void QtRefreshObserver::ItemRowChanged(const ChannelPtr& channel, const ItemKey& item) {
  OnUiThread([this, channel, item] {
    if (headlines_.CurrentChannel() == channel) headlines_.UpdateItem(item, false);
  });
}

void QtRefreshObserver::RefreshDone(const ChannelPtr& channel, RefreshOutcome,
                                    RefreshCompletion completion) {
  if (!completion) return;
  OnUiThread([channel, completion = std::move(completion)] { completion(channel); });
}

// The call runs when the user-interface thread gets to it; a call still waiting when this object
// goes is dropped with it.
void QtRefreshObserver::OnUiThread(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void QtRefreshObserver::Begin(const Channel& channel, std::optional<StringId> text,
                              std::int64_t steps) {
  QWidget* screen = window_ ? window_->ScreenWindow(window_->CurrentScreen()) : nullptr;
  if (!StripScreenOf(screen)) screen = nullptr;
  progress_.push_back({&channel, screen});
  StripScreen* strip = StripScreenOf(screen);
  if (!strip) return;
  strip->ShowStrip(true);
  ProgressBar& bar = strip->Strip();
  bar.SetRange(0, StripValue(steps), 1);
  bar.SetPosition(0);
  bar.SetCaptionFromString(text);
}

void QtRefreshObserver::Step(const Channel& channel, std::optional<StringId> text) {
  if (StripScreen* strip = StripScreenOf(ScreenOf(channel))) {
    strip->Strip().Step();
    strip->Strip().SetCaptionFromString(text);
  }
}

void QtRefreshObserver::Position(const Channel& channel, std::int64_t position) {
  if (StripScreen* strip = StripScreenOf(ScreenOf(channel))) {
    strip->Strip().SetPosition(StripValue(position));
  }
}

void QtRefreshObserver::End(const Channel& channel) {
  const auto ended = std::find_if(progress_.begin(), progress_.end(),
                                  [&channel](const Progress& p) { return p.channel == &channel; });
  if (ended == progress_.end()) return;
  const QPointer<QWidget> screen = ended->screen;
  progress_.erase(ended);
  StripScreen* strip = StripScreenOf(screen);
  if (!strip || StripInUse(screen)) return;
  strip->ShowStrip(false);
  strip->Strip().SetCaption(QString());
}

QWidget* QtRefreshObserver::ScreenOf(const Channel& channel) const {
  // The latest work on the channel, should it have begun twice.
  const auto found = std::find_if(progress_.rbegin(), progress_.rend(),
                                  [&channel](const Progress& p) { return p.channel == &channel; });
  return found == progress_.rend() ? nullptr : found->screen.data();
}

bool QtRefreshObserver::StripInUse(const QWidget* screen) const {
  if (podcast_.screen == screen) return true;
  return std::any_of(progress_.begin(), progress_.end(),
                     [screen](const Progress& p) { return p.screen == screen; });
}

void QtRefreshObserver::PodcastBegin(std::int64_t steps) {
  podcast_.running = true;
  podcast_.steps = steps;
  podcast_.position = 0;
  ShowPodcast();
}

void QtRefreshObserver::PodcastPosition(std::int64_t position) {
  if (!podcast_.running) return;
  podcast_.position = position;
  ShowPodcast();
}

void QtRefreshObserver::PodcastEnd() {
  podcast_.running = false;
  ReleasePodcastStrip();
}

void QtRefreshObserver::ShowPodcast() {
  QWidget* screen = PodcastScreen();
  const bool moved = screen != podcast_.screen;
  if (moved) ReleasePodcastStrip();
  StripScreen* strip = StripScreenOf(screen);
  if (!strip) return;
  ProgressBar& bar = strip->Strip();
  if (moved) {
    podcast_.screen = screen;
    strip->ShowStrip(true);
    bar.SetCaption(QString());
  }
  bar.SetRange(0, StripValue(podcast_.steps), 1);
  bar.SetPosition(StripValue(podcast_.position));
}

QWidget* QtRefreshObserver::PodcastScreen() const {
  if (!window_ || !CurrentPodcastItem(*window_).Present()) return nullptr;
  QWidget* screen = window_->ScreenWindow(window_->CurrentScreen());
  return StripScreenOf(screen) ? screen : nullptr;
}

void QtRefreshObserver::ReleasePodcastStrip() {
  const QPointer<QWidget> screen = podcast_.screen;
  podcast_.screen = nullptr;
  StripScreen* strip = StripScreenOf(screen);
  if (!strip || StripInUse(screen)) return;
  strip->ShowStrip(false);
}

void QtRefreshObserver::PodcastObserver::ChannelStatusChanged(const ChannelPtr& channel) {
  owner_.ChannelStatusChanged(channel);
}

void QtRefreshObserver::PodcastObserver::ChannelUpdated(const ChannelPtr& channel) {
  owner_.ChannelUpdated(channel);
}

void QtRefreshObserver::PodcastObserver::BeginProgress(const ChannelPtr&, std::optional<StringId>,
                                                       std::int64_t steps) {
  owner_.OnUiThread([this, steps] { owner_.PodcastBegin(steps); });
}

void QtRefreshObserver::PodcastObserver::StepProgress(const ChannelPtr&, std::optional<StringId>) {
  owner_.OnUiThread([this] { owner_.PodcastPosition(owner_.podcast_.position + 1); });
}

void QtRefreshObserver::PodcastObserver::SetProgressPos(const ChannelPtr&, std::int64_t position) {
  owner_.OnUiThread([this, position] { owner_.PodcastPosition(position); });
}

void QtRefreshObserver::PodcastObserver::EndProgress(const ChannelPtr&) {
  owner_.OnUiThread([this] { owner_.PodcastEnd(); });
}

void QtRefreshObserver::PodcastObserver::ItemRowChanged(const ChannelPtr& channel,
                                                        const ItemKey& item) {
  owner_.ItemRowChanged(channel, item);
}

void QtRefreshObserver::PodcastObserver::RefreshDone(const ChannelPtr& channel,
                                                     RefreshOutcome outcome,
                                                     RefreshCompletion completion) {
  owner_.RefreshDone(channel, outcome, std::move(completion));
}

}  // namespace tw
