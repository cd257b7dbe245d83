// Pictures of the reader for the README, made offscreen over the data folder in
// $XDG_DOCUMENTS_DIR (scripts/screenshots prepares one from generated feeds):
//
//   reader-screenshots FOLDER
//
// writes FOLDER/one-screen-channels.png, one-screen-headlines.png and one-screen-item.png (the
// phone-sized window, one screen at a time) and FOLDER/side-by-side.png (a wide window showing the
// same channel and item in the panes). The first channel is opened and its second headline read.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "CommandIds.h"
#include "HeadlinesScreen.h"
#include "ItemScreen.h"
#include "StoryScreen.h"
#include "MainWindow.h"
#include "OwnerDrawnList.h"
#include "ReaderApp.h"

namespace {

// Long enough for the pages to be laid out and painted.
constexpr int kSettleMs = 500;

void Settle() {
  QEventLoop loop;
  QTimer::singleShot(kSettleMs, &loop, &QEventLoop::quit);
  loop.exec();
}

bool Save(tw::MainWindow& window, const QDir& folder, const char* name) {
  Settle();
  const QString path = folder.filePath(QString::fromUtf8(name) + QStringLiteral(".png"));
  if (window.grab().save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reader-screenshots FOLDER\n");
    return 2;
  }
  QApplication app(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) return 1;

  tw::ReaderSetup setup;
  setup.instanceName = QStringLiteral("tw-screenshots-%1").arg(getpid());
  tw::ReaderApp reader(std::move(setup));
  if (!reader.Start()) return 1;
  tw::MainWindow& window = *reader.Window();
  tw::AppObjects& objects = *reader.Objects();
  window.resize(480, 640);
  if (objects.Category().List().RowCount() == 0) {
    std::fprintf(stderr, "the data folder holds no channels\n");
    return 1;
  }

  // Made before the first picture: a view made while Qt renders the hidden screens for it would
  // be left with its updates off and never draw.
  objects.Headlines().Header();
  objects.Item().View();
  objects.Story().View();
  objects.Category().List().SelectRow(0);
  bool saved = Save(window, folder, "one-screen-channels");
  window.RunCommand(tw::kCommandShowChannel);
  objects.Headlines().List().SelectRow(1);
  saved = Save(window, folder, "one-screen-headlines") && saved;
  emit objects.Headlines().List().ListChoose(tw::kHeadlineListId);
  saved = Save(window, folder, "one-screen-item") && saved;

  window.resize(1280, 800);
  objects.Headlines().List().setFocus();
  saved = Save(window, folder, "side-by-side") && saved;
  reader.Finish();
  return saved ? 0 : 1;
}
