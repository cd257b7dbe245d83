/*
 * Reports from worker threads are packed into lambdas and queued, and the private handlers then do
 * the work on the user-interface thread, so progress_, roomLacked_ and podcast_ need no lock. A
 * refresh runs from Begin through Step and Position to End, which find the screen again by
 * channel, while its result goes through Apply and its close through RefreshDone. Apply must come
 * before RefreshDone, as it fills the set that RefreshDone empties. Refreshes and the podcast can
 * share one strip, and StripInUse decides whether it may hide.
 */
#include "QtRefreshObserver.h"

#include <QMetaObject>
#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "HeadlinesScreen.h"
#include "MainWindow.h"
#include "PodcastCommands.h"
#include "ProgressBar.h"
#include "SaveSchedule.h"
#include "StripScreen.h"

namespace tw {

namespace {

// Progress is counted in 64 bits but the bar takes int, so values are held within 0 and the
// largest int: with a 32-bit int, 3,000,000,000 becomes 2,147,483,647 and -5 becomes 0. Without
// the clamp the cast could turn a long download negative.
int StripValue(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

QtRefreshObserver::QtRefreshObserver(CategoryScreen& category, HeadlinesScreen& headlines,
                                     ChannelStore& store, SaveSchedule& saving)
    : category_(category), headlines_(headlines), store_(store), saving_(saving) {}

QtRefreshObserver::~QtRefreshObserver() = default;

// Only work begun from now on finds the window: refreshes already in progress_ keep the empty
// screen they were recorded with, while the podcast looks for its screen anew at each report.
void QtRefreshObserver::Attach(MainWindow* window) { window_ = window; }

void QtRefreshObserver::RefreshBegun(std::int32_t channelId) {
  OnUiThread([this, channelId] { ShowUpdating(channelId); });
}

void QtRefreshObserver::BeginProgress(std::int32_t channelId, std::optional<StringId> text,
                                      std::int64_t steps) {
  OnUiThread([this, channelId, text, steps] { Begin(channelId, text, steps); });
}

void QtRefreshObserver::StepProgress(std::int32_t channelId, std::optional<StringId> text) {
  OnUiThread([this, channelId, text] { Step(channelId, text); });
}

void QtRefreshObserver::SetProgressPos(std::int32_t channelId, std::int64_t position) {
  OnUiThread([this, channelId, position] { Position(channelId, position); });
}

void QtRefreshObserver::EndProgress(std::int32_t channelId) {
  OnUiThread([this, channelId] { End(channelId); });
}

void QtRefreshObserver::RefreshResultReady(RefreshResult result) {
  // Queued calls are copied; the result's items are not.
  const auto held = std::make_shared<RefreshResult>(std::move(result));
  OnUiThread([this, held] { Apply(*held); });
}

void QtRefreshObserver::RefreshDone(std::int32_t channelId, RefreshOutcome,
                                    RefreshCompletion completion) {
  OnUiThread([this, channelId, completion = std::move(completion)] {
    if (completion) Complete(channelId, completion);
    // The erase count tells whether a result of this refresh lacked room, and the erase clears the
    // mark, so two such results of channel 7 still give one signal and its next refresh starts
    // unmarked.
    if (roomLacked_.erase(channelId) > 0) emit filesLackedRoom();
  });
}

void QtRefreshObserver::RefreshAllDone(const RefreshTally& tally) {
  OnUiThread([this, tally] {
    StampAfterRefreshAll(store_, tally);
    saving_.Changed();
    if (tally.lackedRoom) emit filesLackedRoom();
  });
}

// The call runs when the user-interface thread gets to it; a call still waiting when this object
// goes is dropped with it.
void QtRefreshObserver::OnUiThread(std::function<void()> call) {
  // Queued even when the caller is already on this thread, so a handler never runs inside the
  // report that caused it. Qt delivers calls posted from one thread in their order, which keeps a
  // channel's begin, steps and end in sequence.
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void QtRefreshObserver::ShowUpdating(std::int32_t channelId) {
  const ChannelPtr channel = store_.FindChannel(channelId);
  if (!channel) return;
  channel->status = ChannelStatus::Updating;
  category_.SetChannelIcon(*channel);
}

// Fresh items change the whole row, and may take it off a list that shows only channels with new
// items; an unchanged feed may still clear the row's failure; any other end changes the row's icon
// alone, and a logo that failed after the rest of its refresh adds its failure to the headlines.
void QtRefreshObserver::Apply(RefreshResult& result) {
  // Copied first, because the result is moved from below.
  const RefreshEnd end = result.end;
  // A refresh of all channels tells it once from its tally.
  if (result.lackedRoom && !result.ofRefreshAll) roomLacked_.insert(result.channelId);
  const ChannelPtr channel = ApplyRefreshResult(store_, std::move(result));
  if (!channel) return;
  saving_.Changed();
  if (end != RefreshEnd::Refreshed && end != RefreshEnd::Unchanged) {
    category_.SetChannelIcon(*channel);
    if (end == RefreshEnd::LogoFailed) headlines_.ItemsReplaced(*channel);
    return;
  }
  category_.UpdateChannel(*channel, store_.view.newChannelsOnly);
  if (end == RefreshEnd::Refreshed) headlines_.ItemsReplaced(*channel);
}

void QtRefreshObserver::Complete(std::int32_t channelId, const RefreshCompletion& completion) {
  completion(store_.FindChannel(channelId));
}

void QtRefreshObserver::Begin(std::int32_t channelId, std::optional<StringId> text,
                              std::int64_t steps) {
  QWidget* screen = window_ ? window_->ScreenWindow(window_->CurrentScreen()) : nullptr;
  if (!StripScreenOf(screen)) screen = nullptr;
  progress_.push_back({channelId, screen});
  StripScreen* strip = StripScreenOf(screen);
  if (!strip) return;
  strip->ShowStrip(true);
  ProgressBar& bar = strip->Strip();
  bar.SetRange(0, StripValue(steps), 1);
  bar.SetPosition(0);
  bar.SetCaptionFromString(text);
}

void QtRefreshObserver::Step(std::int32_t channelId, std::optional<StringId> text) {
  if (StripScreen* strip = StripScreenOf(ScreenOf(channelId))) {
    strip->Strip().Step();
    strip->Strip().SetCaptionFromString(text);
  }
}

void QtRefreshObserver::Position(std::int32_t channelId, std::int64_t position) {
  if (StripScreen* strip = StripScreenOf(ScreenOf(channelId))) {
    strip->Strip().SetPosition(StripValue(position));
  }
}

void QtRefreshObserver::End(std::int32_t channelId) {
  const auto ended =
      std::find_if(progress_.begin(), progress_.end(),
                   [channelId](const Progress& p) { return p.channelId == channelId; });
  if (ended == progress_.end()) return;
  // Both steps come before StripInUse: the pointer is copied because the erase destroys the entry,
  // and the entry goes first because it would otherwise count as still using the strip.
  const QPointer<QWidget> screen = ended->screen;
  progress_.erase(ended);
  StripScreen* strip = StripScreenOf(screen);
  if (!strip || StripInUse(screen)) return;
  strip->ShowStrip(false);
  strip->Strip().SetCaption(QString());
}

QWidget* QtRefreshObserver::ScreenOf(std::int32_t channelId) const {
  // The latest work on the channel, should it have begun twice.
  const auto found =
      std::find_if(progress_.rbegin(), progress_.rend(),
                   [channelId](const Progress& p) { return p.channelId == channelId; });
  return found == progress_.rend() ? nullptr : found->screen.data();
}

// The screen must not be null: a podcast showing nowhere has a null screen too and would match.
// Both callers check for a strip first.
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
  // A position that comes outside a download is dropped; after PodcastEnd it would put the strip
  // up again with no later end to take it down.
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
  // With the podcast on screen A and the user on B, A's strip is let go, then B's is shown and
  // recorded; if B cannot show it, screen is null and A is still let go.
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
  // Set at every report and not just after a move, since a refresh beginning on the same strip
  // gives the bar its own range.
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
  // Cleared before StripInUse is asked, or the podcast would count as its own reason to keep the
  // strip.
  podcast_.screen = nullptr;
  StripScreen* strip = StripScreenOf(screen);
  if (!strip || StripInUse(screen)) return;
  strip->ShowStrip(false);
}

void QtRefreshObserver::PodcastFinished(const PodcastResult& result,
                                        const RefreshCompletion& completion) {
  // The file changed, not the read state: under New Headlines Only an unread headline keeps its
  // row.
  const ChannelPtr& shown = headlines_.CurrentChannel();
  if (shown && shown->ID == result.item.channelId) headlines_.UpdateItem(result.item, false);
  if (completion) Complete(result.item.channelId, completion);
  if (result.outcome == RefreshOutcome::Failed && result.errorText) {
    emit podcastFailed(QString::fromStdU16String(*result.errorText));
  }
}

// The reporter is a member of the observer, so the captured pointer lasts as long as a queued call
// can run, those being dropped with the observer.
void QtRefreshObserver::PodcastReporter::BeginPodcast(std::int32_t, std::int64_t steps) {
  owner_.OnUiThread([this, steps] { owner_.PodcastBegin(steps); });
}

void QtRefreshObserver::PodcastReporter::PodcastPosition(std::int32_t, std::int64_t bytes) {
  owner_.OnUiThread([this, bytes] { owner_.PodcastPosition(bytes); });
}

void QtRefreshObserver::PodcastReporter::EndPodcast(std::int32_t) {
  owner_.OnUiThread([this] { owner_.PodcastEnd(); });
}

void QtRefreshObserver::PodcastReporter::PodcastDone(const PodcastResult& result,
                                                     RefreshCompletion completion) {
  owner_.OnUiThread([this, result, completion = std::move(completion)] {
    owner_.PodcastFinished(result, completion);
  });
}

}  // namespace tw
