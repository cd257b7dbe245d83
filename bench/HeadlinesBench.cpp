// Times opening a large channel and reading one of its items in the reader, offscreen:
//
//   headlines-bench FEED [RUNS]
//
// FEED becomes the stored feed of the only channel of a fresh data folder in a temporary home.
// Each run first drops the channel's items from memory, then times
//   open  Show Channel on the category screen: the stored feed read, the headline list filled,
//         and its first paint;
//   read  Enter on an unread headline: the item marked read, its row and the channel's row
//         updated, and the first paint of the item page;
//   back  Back to the headline list, until it has painted the row as read.
// With TW_BENCH_LAYOUT=wide the window is wide enough for the panes side by side: the headline
// list shows beside the channels and the item beside it, so there is no going back to time.
// Prints "op=... items=N run=R ms=T" for every run and "op=... median_ms=T" at the end.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AppObjects.h"
#include "BenchLayout.h"
#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "HeadlinesScreen.h"
#include "HtmlView.h"
#include "ItemScreen.h"
#include "MainWindow.h"
#include "OwnerDrawnList.h"
#include "ReaderApp.h"

namespace {

namespace fs = std::filesystem;

// Tells when the widget has been painted since it was last armed.
class PaintWatch : public QObject {
public:
  explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
  void Arm() { painted_ = false; }
  // False when nothing was painted within the limit.
  bool Wait() const {
    QElapsedTimer limit;
    limit.start();
    while (!painted_ && limit.elapsed() < 5000) QCoreApplication::processEvents();
    return painted_;
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted_ = true;
    return false;
  }

private:
  bool painted_ = false;
};

// A temporary home with the data folder of one channel, whose stored feed is the given file.
fs::path PrepareHome(const fs::path& feed) {
  char pattern[] = "/tmp/tw-headlines-bench-XXXXXX";
  const fs::path home = mkdtemp(pattern);
  const fs::path data = home / "Documents/TWChannelsData";
  fs::create_directories(data);
  fs::create_directories(home / ".config");
  fs::copy_file(feed, data / "Channel1.xml");
  std::FILE* opml = std::fopen((data / "TWChannels.opml").c_str(), "w");
  std::fputs(
      "<?xml version=\"1.0\"?>\n<opml version=\"1.0\"><head/><body><outline text=\"Podcasts\">"
      "<outline ID=\"1\" text=\"Large channel\" xmlUrl=\"http://127.0.0.1:9/large.xml\"/>"
      "</outline></body></opml>\n",
      opml);
  std::fclose(opml);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
  return home;
}

double Milliseconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

// Each timed step starts a clock, does the step and waits for the watched widget's paint.
double Timed(PaintWatch& watch, const std::function<void()>& step) {
  watch.Arm();
  QElapsedTimer timer;
  timer.start();
  step();
  if (!watch.Wait()) {
    std::fprintf(stderr, "no paint within 5 s\n");
    std::exit(1);
  }
  return Milliseconds(timer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: headlines-bench FEED [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const fs::path home = PrepareHome(argv[1]);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);

  tw::ReaderSetup setup;
  setup.instanceName = QStringLiteral("tw-headlines-bench-%1").arg(getpid());
  tw::ReaderApp reader(std::move(setup));
  if (!reader.Start()) return 1;
  tw::MainWindow& window = *reader.Window();
  tw::AppObjects& objects = *reader.Objects();
  window.resize(480, 640);
  ApplyBenchLayout(window);
  const bool sideBySide = window.SideBySide();
  tw::OwnerDrawnList& headlines = objects.Headlines().List();
  PaintWatch headlinesPainted(*headlines.viewport());
  PaintWatch itemPainted(*objects.Item().View().viewport());
  QCoreApplication::processEvents();

  const tw::ChannelPtr channel = objects.Category().ChannelAt(0);
  std::map<std::string, std::vector<double>> times;
  std::size_t items = 0;
  for (int run = 1; run <= runs; ++run) {
    channel->ClearItems();
    window.ShowScreen(tw::ScreenId::Category);
    objects.Category().List().SelectRow(0);
    QCoreApplication::processEvents();

    times["open"].push_back(
        Timed(headlinesPainted, [&] { window.RunCommand(tw::kCommandShowChannel); }));
    items = channel->Items().size();
    // A row in the middle of the list, unread: every run starts from the stored feed again.
    headlines.SelectRow(static_cast<int>(items / 2) + run);
    times["read"].push_back(
        Timed(itemPainted, [&] { emit headlines.ListChoose(tw::kHeadlineListId); }));
    if (!sideBySide) {
      times["back"].push_back(
          Timed(headlinesPainted, [&] { window.RunCommand(tw::kCommandBack); }));
    }
    for (const auto& [op, values] : times) {
      std::printf("op=%s items=%zu run=%d ms=%.2f\n", op.c_str(), items, run, values.back());
    }
  }
  for (auto& [op, values] : times) {
    std::sort(values.begin(), values.end());
    std::printf("op=%s median_ms=%.2f\n", op.c_str(), values[values.size() / 2]);
  }
  std::fflush(stdout);
  reader.Finish();
  fs::remove_all(home);
  return 0;
}
