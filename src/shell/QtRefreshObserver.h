#pragma once

// The refresh engine's observer in the reader. Every call comes from a worker; each is queued
// onto the user-interface thread and handled there: the category list's row icon and row, the
// headlines of a channel whose items changed, the progress strip, and the completion of a single
// refresh.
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
#include <functional>
#include <optional>
#include <vector>

#include "RefreshObserver.h"

class QWidget;

namespace tw {

class CategoryScreen;
class ChannelStore;
class HeadlinesScreen;
class MainWindow;

class QtRefreshObserver final : public QObject, public RefreshObserver {
  Q_OBJECT

public:
  QtRefreshObserver(CategoryScreen& category, HeadlinesScreen& headlines,
                    const ChannelStore& store);
  ~QtRefreshObserver() override;

  // Progress goes to the strip of this window's current screen; without a window it shows
  // nowhere.
  void Attach(MainWindow* window);

  void ChannelStatusChanged(const ChannelPtr& channel) override;
  void ChannelUpdated(const ChannelPtr& channel) override;
  void BeginProgress(const ChannelPtr& channel, std::optional<StringId> text,
                     std::int64_t steps) override;
  void StepProgress(const ChannelPtr& channel, std::optional<StringId> text) override;
  void SetProgressPos(const ChannelPtr& channel, std::int64_t position) override;
  void EndProgress(const ChannelPtr& channel) override;
  void ItemRowChanged(const ChannelPtr& channel, const ItemKey& item) override;
  void RefreshDone(const ChannelPtr& channel, RefreshOutcome outcome,
                   RefreshCompletion completion) override;

  RefreshObserver& PodcastReports() { return podcastReports_; }

private:
  struct Progress {
    const Channel* channel;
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

  // Everything but the progress is handled as for a refresh.
  class PodcastObserver final : public RefreshObserver {
  public:
    explicit PodcastObserver(QtRefreshObserver& owner) : owner_(owner) {}

    void ChannelStatusChanged(const ChannelPtr& channel) override;
    void ChannelUpdated(const ChannelPtr& channel) override;
    void BeginProgress(const ChannelPtr& channel, std::optional<StringId> text,
                       std::int64_t steps) override;
    void StepProgress(const ChannelPtr& channel, std::optional<StringId> text) override;
    void SetProgressPos(const ChannelPtr& channel, std::int64_t position) override;
    void EndProgress(const ChannelPtr& channel) override;
    void ItemRowChanged(const ChannelPtr& channel, const ItemKey& item) override;
    void RefreshDone(const ChannelPtr& channel, RefreshOutcome outcome,
                     RefreshCompletion completion) override;

  private:
    QtRefreshObserver& owner_;
  };

  void OnUiThread(std::function<void()> call);
  void Begin(const Channel& channel, std::optional<StringId> text, std::int64_t steps);
  void Step(const Channel& channel, std::optional<StringId> text);
  void Position(const Channel& channel, std::int64_t position);
  void End(const Channel& channel);
  // The screen that shows the channel's progress; none when it shows nowhere.
  QWidget* ScreenOf(const Channel& channel) const;
  // Whether a refresh's or the podcast's progress shows on the screen's strip.
  bool StripInUse(const QWidget* screen) const;

  void PodcastBegin(std::int64_t steps);
  void PodcastPosition(std::int64_t position);
  void PodcastEnd();
  // Moves the podcast's progress to the strip it belongs on now, and shows it there.
  void ShowPodcast();
  // The current screen when it has an item for the podcast commands and a strip.
  QWidget* PodcastScreen() const;
  // Takes the podcast's progress off its strip, which hides unless a refresh shows on it.
  void ReleasePodcastStrip();

  CategoryScreen& category_;
  HeadlinesScreen& headlines_;
  const ChannelStore& store_;
  QPointer<MainWindow> window_;
  // In the order the channels began.
  std::vector<Progress> progress_;
  PodcastProgress podcast_;
  PodcastObserver podcastReports_{*this};
};

}  // namespace tw
