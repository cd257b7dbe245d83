#pragma once

// The refresh engine's observer in the reader. Every call comes from a worker; each is queued
// onto the user-interface thread and handled there: a refresh's result is applied to the store
// there, and then the category list's row icon and row, the headlines of a channel whose items
// changed, the progress strip, the store's update date and the completion of a single refresh
// follow. What a result or the end of a refresh of all channels changed in the store is saved
// soon.
//
// A channel's progress stays on the strip of the screen that was shown when its work began (none
// when that screen has no strip), so that its later steps and its end reach the strip they
// started; the strip hides when the last channel shown on it ends.
//
// The podcast download reports through PodcastReports() instead. Its progress belongs to no
// screen: each of its reports shows it on the strip of the current screen while that screen has
// an item for the podcast commands, and takes it off the strip it showed on before; so it follows
// the user from screen to screen and never appears where there is nothing to download for.

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "PodcastObserver.h"
#include "RefreshObserver.h"

class QWidget;

namespace tw {

class CategoryScreen;
class ChannelStore;
class HeadlinesScreen;
class MainWindow;
class SaveSchedule;

class QtRefreshObserver final : public QObject, public RefreshObserver {
  Q_OBJECT

public:
  QtRefreshObserver(CategoryScreen& category, HeadlinesScreen& headlines, ChannelStore& store,
                    SaveSchedule& saving);
  ~QtRefreshObserver() override;

  // Progress goes to the strip of this window's current screen; without a window it shows
  // nowhere.
  void Attach(MainWindow* window);

  void RefreshBegun(std::int32_t channelId) override;
  void BeginProgress(std::int32_t channelId, std::optional<StringId> text,
                     std::int64_t steps) override;
  void StepProgress(std::int32_t channelId, std::optional<StringId> text) override;
  void SetProgressPos(std::int32_t channelId, std::int64_t position) override;
  void EndProgress(std::int32_t channelId) override;
  void RefreshResultReady(RefreshResult result) override;
  void RefreshDone(std::int32_t channelId, RefreshOutcome outcome,
                   RefreshCompletion completion) override;
  void RefreshAllDone(const RefreshTally& tally) override;

  PodcastObserver& PodcastReports() { return podcastReports_; }

signals:
  // A podcast download failed; the text says why.
  void podcastFailed(const QString& text);
  // Some file of a single refresh, or of a refresh of all channels, found no room on the disk:
  // told once at the end of the refresh.
  void filesLackedRoom();

private:
  struct Progress {
    std::int32_t channelId;
    // Gone with the window: the progress then shows nowhere.
    QPointer<QWidget> screen;
  };

  // The podcast download's progress, as last reported.
  struct PodcastProgress {
    bool running = false;
    std::int64_t steps = 1;
    std::int64_t position = 0;
    // The screen whose strip shows it; none while it shows nowhere.
    QPointer<QWidget> screen;
  };

  class PodcastReporter final : public PodcastObserver {
  public:
    explicit PodcastReporter(QtRefreshObserver& owner) : owner_(owner) {}

    void BeginPodcast(std::int32_t channelId, std::int64_t steps) override;
    void PodcastPosition(std::int32_t channelId, std::int64_t bytes) override;
    void EndPodcast(std::int32_t channelId) override;
    void PodcastDone(const PodcastResult& result, RefreshCompletion completion) override;

  private:
    QtRefreshObserver& owner_;
  };

  void OnUiThread(std::function<void()> call);
  void ShowUpdating(std::int32_t channelId);
  void Apply(RefreshResult& result);
  void Complete(std::int32_t channelId, const RefreshCompletion& completion);
  void Begin(std::int32_t channelId, std::optional<StringId> text, std::int64_t steps);
  void Step(std::int32_t channelId, std::optional<StringId> text);
  void Position(std::int32_t channelId, std::int64_t position);
  void End(std::int32_t channelId);
  // The screen that shows the channel's progress; none when it shows nowhere.
  QWidget* ScreenOf(std::int32_t channelId) const;
  // Whether a refresh's or the podcast's progress shows on the screen's strip.
  bool StripInUse(const QWidget* screen) const;

  void PodcastBegin(std::int64_t steps);
  void PodcastPosition(std::int64_t position);
  void PodcastEnd();
  void PodcastFinished(const PodcastResult& result, const RefreshCompletion& completion);
  // Moves the podcast's progress to the strip it belongs on now, and shows it there.
  void ShowPodcast();
  // The current screen when it has an item for the podcast commands and a strip.
  QWidget* PodcastScreen() const;
  // Takes the podcast's progress off its strip, which hides unless a refresh shows on it.
  void ReleasePodcastStrip();

  CategoryScreen& category_;
  HeadlinesScreen& headlines_;
  ChannelStore& store_;
  SaveSchedule& saving_;
  QPointer<MainWindow> window_;
  // In the order the channels began.
  std::vector<Progress> progress_;
  // The channels of single refreshes whose files found no room, until their refreshes end.
  std::unordered_set<std::int32_t> roomLacked_;
  PodcastProgress podcast_;
  PodcastReporter podcastReports_{*this};
};

}  // namespace tw
