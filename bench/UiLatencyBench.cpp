// Measures how long the user-interface thread stays away from its event loop while the reader
// refreshes every channel: the reader (ReaderApp, as tidewire starts) over $XDG_DOCUMENTS_DIR,
// whose channels are served from 127.0.0.1, starts Refresh All on the category screen as the
// menu command does, and a 5 ms timer notes the gap between its ticks from just before the
// command until the refresh has ended and what it queued has been handled.
//
//   ui-latency-bench
//
// A gap minus the timer's period is a stall. Every event the thread handles is timed as well
// (the outermost delivery only), so that the long ones can be named: the observer's queued calls
// are counted apart. The output is "key=value" lines, see Report.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "BenchLayout.h"
#include "MainWindow.h"
#include "OwnerDrawnList.h"
#include "QtRefreshObserver.h"
#include "ReaderApp.h"
#include "RefreshEngine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTickMs = 5;
// What the refresh queued before its end is still handled after it.
constexpr double kDrainMs = 500;

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct TimedEvent {
  double ms;
  double atMs;
  std::string what;
};

// Times each event handed to a receiver from the event loop.
class TimingApplication : public QApplication {
public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    if (depth_ > 0 || !recording_) return QApplication::notify(receiver, event);
    ++depth_;
    const Clock::time_point begin = Clock::now();
    const bool handled = QApplication::notify(receiver, event);
    const double ms = MsBetween(begin, Clock::now());
    --depth_;
    if (receiver == observer_) observerMs_.push_back(ms);
    if (ms >= 5) {
      longest_.push_back({ms, MsBetween(origin_, begin),
                          std::string(receiver->metaObject()->className()) + "/" +
                              std::to_string(static_cast<int>(event->type()))});
    }
    return handled;
  }

  void Record(const QObject* observer, Clock::time_point origin) {
    observer_ = observer;
    origin_ = origin;
    recording_ = true;
  }
  void StopRecording() { recording_ = false; }
  std::vector<double>& ObserverMs() { return observerMs_; }
  std::vector<TimedEvent>& Longest() { return longest_; }

private:
  int depth_ = 0;
  bool recording_ = false;
  const QObject* observer_ = nullptr;
  Clock::time_point origin_;
  std::vector<double> observerMs_;
  std::vector<TimedEvent> longest_;
};

std::size_t StoredItems(tw::ChannelStore& store) {
  std::size_t items = 0;
  for (const auto& category : store.categories) {
    for (const auto& channel : category->Channels()) {
      items += channel->Items().size();
    }
  }
  return items;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto place = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[place];
}

class LatencyProbe {
public:
  LatencyProbe(TimingApplication& app, tw::ReaderApp& reader) : app_(app), reader_(reader) {
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setInterval(static_cast<int>(kTickMs));
    QObject::connect(&ticker_, &QTimer::timeout, [this] { Tick(); });
  }

  void Start() {
    itemsBefore_ = StoredItems(reader_.Objects()->Store());
    start_ = Clock::now();
    lastTick_ = start_;
    app_.Record(&reader_.Objects()->RefreshReports(), start_);
    ticker_.start();
    commandAccepted_ = reader_.Window()->RunCommand(tw::kCommandRefreshAll);
    commandMs_ = MsBetween(start_, Clock::now());
  }

private:
  void Tick() {
    const Clock::time_point now = Clock::now();
    const double gap = MsBetween(lastTick_, now);
    lastTick_ = now;
    stalls_.push_back(std::max(0.0, gap - kTickMs));
    if (gap - kTickMs > 50) bigStallsAt_.push_back({gap - kTickMs, MsBetween(start_, now)});
    const bool running = reader_.Objects()->Engine().Running();
    if (!running && end_ == Clock::time_point{}) end_ = now;
    if (end_ != Clock::time_point{} && MsBetween(end_, now) >= kDrainMs) Report();
  }

  void Report() {
    ticker_.stop();
    app_.StopRecording();
    std::printf("command_accepted=%d command_ms=%.1f channels=%d\n", commandAccepted_, commandMs_,
                reader_.Objects()->Category().List().RowCount());
    std::printf("refresh_wall_s=%.2f ticks=%zu items_before=%zu items_after=%zu\n",
                MsBetween(start_, end_) / 1000, stalls_.size(), itemsBefore_,
                StoredItems(reader_.Objects()->Store()));
    std::printf("stall_max_ms=%.1f stall_p99_ms=%.1f stall_p999_ms=%.1f stall_p50_ms=%.2f "
                "stalls_over_50ms=%zu\n",
                Percentile(stalls_, 1), Percentile(stalls_, 0.99), Percentile(stalls_, 0.999),
                Percentile(stalls_, 0.5), bigStallsAt_.size());
    for (const auto& [ms, at] : bigStallsAt_) {
      std::printf("stall ms=%.1f ended_at_ms=%.0f\n", ms, at);
    }
    const std::vector<double>& observer = app_.ObserverMs();
    std::printf("observer_calls=%zu observer_max_ms=%.2f observer_p99_ms=%.3f\n", observer.size(),
                Percentile(observer, 1), Percentile(observer, 0.99));
    std::vector<TimedEvent>& longest = app_.Longest();
    std::sort(longest.begin(), longest.end(),
              [](const TimedEvent& a, const TimedEvent& b) { return a.ms > b.ms; });
    longest.resize(std::min<std::size_t>(longest.size(), 15));
    for (const TimedEvent& event : longest) {
      std::printf("event ms=%.1f at_ms=%.0f receiver/type=%s\n", event.ms, event.atMs,
                  event.what.c_str());
    }
    std::fflush(stdout);
    // As the start-up benchmark: no shutdown save, nothing of it is measured.
    _exit(0);
  }

  TimingApplication& app_;
  tw::ReaderApp& reader_;
  QTimer ticker_;
  Clock::time_point start_;
  Clock::time_point lastTick_;
  Clock::time_point end_{};
  bool commandAccepted_ = false;
  double commandMs_ = 0;
  std::size_t itemsBefore_ = 0;
  std::vector<double> stalls_;
  std::vector<std::pair<double, double>> bigStallsAt_;
};

}  // namespace

int main(int argc, char** argv) {
  TimingApplication app(argc, argv);
  tw::ReaderSetup setup;
  setup.instanceName = QStringLiteral("tw-ui-latency-bench-%1").arg(getpid());
  tw::ReaderApp reader(std::move(setup));
  if (!reader.Start()) return 1;
  ApplyBenchLayout(*reader.Window());
  LatencyProbe probe(app, reader);
  // Once the category screen is up and settled, as a user would choose the command.
  QTimer::singleShot(500, [&probe] { probe.Start(); });
  return app.exec();
}
