// Times the reader's start-up, from the top of main to the first paint of the category screen's
// channel list, against an empty Qt main window started the same way. One process per
// measurement:
//
//   reader-startup-bench prepare DOCUMENTS OPML FEEDS   builds DOCUMENTS/TWChannelsData from the
//                                                       generated OPML file and feeds: each
//                                                       channel's feed becomes its stored feed,
//                                                       a third of its items read
//   reader-startup-bench empty                          an empty QMainWindow
//   reader-startup-bench text                           the same window showing a line of text
//   reader-startup-bench reader                         the reader over $XDG_DOCUMENTS_DIR
//                                                       (side by side in a wide window with
//                                                       TW_BENCH_LAYOUT=wide: "reader-wide")
//
// The timed modes print "mode=... channels=N ms=T launch_ms=L peak_kb=K" on one line and end at
// once, without the shutdown save: T is measured from the top of main, L from the moment in
// $TW_LAUNCH_NS (nanoseconds of the real-time clock, set by whoever starts the process), so that it
// also holds the loading of the program and its libraries.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "AppObjects.h"
#include "BenchLayout.h"
#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "ChannelsFile.h"
#include "MainWindow.h"
#include "OwnerDrawnList.h"
#include "PasswordProtector.h"
#include "ReaderApp.h"
#include "SingleInstance.h"
#include "StorageLayout.h"
#include "StorePersistence.h"
#include "StoredFeed.h"
#include "Text.h"
#include "Volumes.h"
#include "XmlDocument.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const Clock::time_point kStart = Clock::now();

// -1 without a launch time.
double SinceLaunchMs() {
  const char* launch = std::getenv("TW_LAUNCH_NS");
  if (!launch) return -1;
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return static_cast<double>(now - std::strtoll(launch, nullptr, 10)) / 1e6;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Ends the process right after the widget's first paint has been handled.
class FirstPaint : public QObject {
public:
  FirstPaint(const char* mode, int channels) : mode_(mode), channels_(channels) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, [this] { Report(); });
    }
    return false;
  }

private:
  void Report() const {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - kStart).count();
    std::printf("mode=%s channels=%d ms=%.1f launch_ms=%.1f peak_kb=%ld\n", mode_, channels_, ms,
                SinceLaunchMs(), PeakKilobytes());
    std::fflush(stdout);
    _exit(0);
  }

  const char* mode_;
  int channels_;
  bool seen_ = false;
};

int Empty(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(480, 640);
  FirstPaint paint("empty", 0);
  window.installEventFilter(&paint);
  window.show();
  return app.exec();
}

// The same window showing one line of text: what any program pays to draw its first letters,
// the system's font configuration above all, which the empty window never loads.
int Text(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(480, 640);
  auto* label = new QLabel(QStringLiteral("Tidewire"), &window);
  window.setCentralWidget(label);
  FirstPaint paint("text", 0);
  label->installEventFilter(&paint);
  window.show();
  return app.exec();
}

int Reader(int argc, char** argv) {
  QApplication app(argc, argv);
  tw::ReaderSetup setup;
  // Beside the reader's own socket, as its own would be, but one for each run.
  setup.instanceName = tw::SingleInstance::DefaultName() + QStringLiteral("-%1").arg(getpid());
  tw::ReaderApp reader(std::move(setup));
  if (!reader.Start()) return 1;
  ApplyBenchLayout(*reader.Window());
  tw::OwnerDrawnList& list = reader.Objects()->Category().List();
  FirstPaint paint(WideBenchLayout() ? "reader-wide" : "reader", list.RowCount());
  list.viewport()->installEventFilter(&paint);
  return app.exec();
}

// The feed a generated channel points at, by the last part of its address.
fs::path FeedFile(const fs::path& feeds, const tw::Channel& channel) {
  const std::string url = tw::ToNarrow(channel.xmlUrl.value_or(u""));
  return feeds / url.substr(url.find_last_of('/') + 1);
}

void MarkThirdRead(tw::Channel& channel) {
  const auto& items = channel.Items();
  for (std::size_t n = 0; n < items.size() / 3; ++n) items[n]->read = true;
  channel.SetNewItemCount(static_cast<std::int32_t>(items.size() - items.size() / 3));
  channel.itemsChanged = true;
}

int Prepare(const fs::path& documents, const fs::path& opml, const fs::path& feeds) {
  const fs::path data = documents / "TWChannelsData";
  fs::create_directories(data);
  tw::ChannelStore store;
  tw::SystemVolumes volumes;
  tw::StorageLayout layout(volumes, store.Options());
  layout.UseDataFolder(data);
  tw::PasswordProtector passwords(documents / "keys");
  tw::XmlDocument document;
  tw::CategoryList parsed;
  if (!document.LoadFile(opml) || !tw::ReadChannelsFile(document, parsed, store, passwords)) {
    std::fprintf(stderr, "cannot read %s\n", opml.c_str());
    return 1;
  }
  store.MergeCategories(parsed);
  int channels = 0;
  for (const auto& category : store.categories) {
    for (const auto& channel : category->Channels()) {
      const fs::path stored = data / ("Channel" + std::to_string(channel->ID) + ".xml");
      fs::copy_file(FeedFile(feeds, *channel), stored, fs::copy_options::overwrite_existing);
      channel->storedFeedName = tw::ToWide("Channel" + std::to_string(channel->ID) + ".xml");
      if (!tw::ReadStoredFeed(*channel, stored)) {
        std::fprintf(stderr, "cannot read %s\n", stored.c_str());
        return 1;
      }
      MarkThirdRead(*channel);
      ++channels;
    }
  }
  if (!tw::SaveAll(store, layout, passwords)) return 1;
  std::printf("prepared %d channels in %s\n", channels, data.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "prepare" && argc == 5) return Prepare(argv[2], argv[3], argv[4]);
  if (mode == "empty") return Empty(argc, argv);
  if (mode == "text") return Text(argc, argv);
  if (mode == "reader") return Reader(argc, argv);
  std::fprintf(stderr,
               "usage: reader-startup-bench prepare DOCUMENTS OPML FEEDS | empty | text | reader\n");
  return 2;
}
