#include "ReaderApp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "AppObjects.h"
#include "ChannelStore.h"
#include "DesktopUrlOpener.h"
#include "FileServices.h"
#include "FolderLock.h"
#include "FontWarmUp.h"
#include "MainWindow.h"
#include "Options.h"
#include "QtMessageBoxes.h"
#include "Resources.h"
#include "SingleInstance.h"
#include "StorageLayout.h"
#include "TerminationSignals.h"
#include "Text.h"
#include "Volumes.h"
#include "WideLayout.h"

namespace tw {

namespace {

// A first start on a wide display opens big enough for the panes side by side, rather than as a
// phone in a corner of the desktop.
void FitWideDisplay(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen || !WideDisplay(screen->availableGeometry().width())) return;
  const QRect available = screen->availableGeometry();
  const QSize size = available.size() * 4 / 5;
  window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available));
}

// Where the user left the window; Qt keeps a window put back on a screen that is still there.
void PutBack(QWidget& window, const AppOptions& options) {
  if (options.WindowGeometry.empty()) {
    FitWideDisplay(window);
    return;
  }
  window.restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(options.WindowGeometry)));
}

void Remember(const QWidget& window, AppOptions& options) {
  options.WindowGeometry = window.saveGeometry().toBase64().toStdString();
}

}  // namespace

ReaderApp::ReaderApp(ReaderSetup setup) : setup_(std::move(setup)) {
  if (setup_.instanceName.isEmpty()) setup_.instanceName = SingleInstance::DefaultName();
  if (!setup_.messages) setup_.messages = std::make_shared<QtMessageBoxes>();
  if (!setup_.links) setup_.links = std::make_shared<DesktopUrlOpener>();
  if (!setup_.exit) setup_.exit = [](int code) { QCoreApplication::exit(code); };
}

ReaderApp::~ReaderApp() { Finish(); }

bool ReaderApp::Start() {
  // First of all, so that a request to stop from now on waits in the pipe for the event loop
  // instead of killing the program halfway through starting.
  termination_ = std::make_unique<TerminationSignals>();
  // The fonts load while the objects are made and the channels file is read, none of which
  // needs them.
  fonts_ = std::make_unique<FontWarmUp>();
  objects_ = std::make_unique<AppObjects>(setup_.makeVolumes ? setup_.makeVolumes() : nullptr);
  AppOptions& options = objects_->Store().Options();
  const bool hadOptions = ReadOptions(options, objects_->StorageVolumes());
  // Before the claim and the lock, so that it loads while they and the window are made. Reading
  // is safe while another program holds the folder, as files there are only ever replaced whole;
  // the result is dropped when this copy does not go on.
  objects_->PreloadChannelsFile();
  instance_ = std::make_unique<SingleInstance>(setup_.instanceName);
  if (!instance_->Claim()) {
    objects_.reset();
    termination_.reset();
    return false;
  }
  if (!hadOptions) WriteOptions(options);
  // The data folder is made now if need be, so that it is locked before anything is in it.
  if (const auto folder = objects_->Layout().DataFolder(); folder && CreateFolderPath(*folder)) {
    FolderLock& lock = objects_->DataFolderLock();
    lock = FolderLock(*folder);
    if (lock.State() == FolderLockState::InUse) {
      // Nothing is left to save, so a request to stop may end the program while the box shows.
      objects_.reset();
      instance_.reset();
      termination_.reset();
      setup_.messages->Show(nullptr,
                            QString::fromStdU16String(ResourceString(StringId::DataFolderInUse,
                                                                     ToWide(folder->string()))),
                            MessageIcon::Error);
      startExitCode_ = 2;
      return false;
    }
  }

  fonts_->AwaitConfiguration();
  window_ =
      std::make_unique<MainWindow>(*objects_, setup_.platform, *setup_.messages, *setup_.links);
  QObject::connect(window_.get(), &MainWindow::exitRequested, window_.get(), setup_.exit);
  QObject::connect(instance_.get(), &SingleInstance::comeForwardRequested, window_.get(),
                   &MainWindow::ComeForward);
  QObject::connect(termination_.get(), &TerminationSignals::terminationRequested, window_.get(),
                   &QWidget::close);
  PutBack(*window_, options);
  window_->show();
  return true;
}

void ReaderApp::Finish() {
  if (window_) {
    Remember(*window_, objects_->Store().Options());
    window_->ShutDown();
  }
  window_.reset();
  if (objects_) WriteOptions(objects_->Store().Options());
  objects_.reset();
  instance_.reset();
  fonts_.reset();
  // Last: a request to stop that comes while the files are written must not cut the writing short.
  termination_.reset();
}

}  // namespace tw
