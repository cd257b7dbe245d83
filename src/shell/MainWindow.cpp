#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <algorithm>
#include <filesystem>

#include "AddChannelWizard.h"
#include "AppObjects.h"
#include "BundledResources.h"
#include "CategoryCommands.h"
#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "DialogCommands.h"
#include "HeadlinesCommands.h"
#include "HeadlinesScreen.h"
#include "HelpDialog.h"
#include "ItemCommands.h"
#include "ItemScreen.h"
#include "MessageBoxes.h"
#include "PageCommands.h"
#include "PodcastCommands.h"
#include "Resources.h"
#include "SoftKeyBar.h"
#include "StorageLayout.h"
#include "StorePersistence.h"
#include "StoryScreen.h"
#include "WaitCursor.h"
#include "WelcomeCommands.h"
#include "WelcomeScreen.h"

namespace tw {

namespace {

constexpr int kAutoUpdateIntervalMs = 30 * 1000;
constexpr QSize kDefaultSize(480, 640);

struct Accelerator {
  QKeyCombination keys;
  int command;
};

constexpr Accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_A, kCommandAbout},
    {Qt::CTRL | Qt::Key_Q, kCommandClose},
};

// Where Back leads; None where it leads nowhere.
ScreenId ScreenBefore(ScreenId screen) {
  switch (screen) {
    case ScreenId::Headlines:
      return ScreenId::Category;
    case ScreenId::Item:
      return ScreenId::Headlines;
    case ScreenId::Story:
      return ScreenId::Item;
    default:
      return ScreenId::None;
  }
}

QKeyCombination Keys(const QKeyEvent& key) {
  constexpr Qt::KeyboardModifiers kChordKeys =
      Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  return QKeyCombination(key.modifiers() & kChordKeys, Qt::Key(key.key()));
}

}  // namespace

MainWindow::MainWindow(AppObjects& objects, const Platform& platform, MessageBoxes& messages,
                       UrlOpener& links)
    : objects_(objects),
      platform_(platform),
      messages_(messages),
      links_(links),
      menus_(MenuResources::Embedded()) {
  setWindowTitle(QString::fromStdU16String(ResourceString(StringId::ProgramTitle)));
  setWindowIcon(ApplicationIcon());
  resize(kDefaultSize);
  connect(&menus_, &MenuLibrary::commandChosen, this, &MainWindow::RunCommand);
  AddCommands();
  // Accelerators, Back and help are read before any control sees the key, so that they work
  // wherever the focus is (Ctrl+A would otherwise select the text of a page).
  qApp->installEventFilter(this);

  CreateSoftKeys();
  TakeScreens();
  ShowFirstScreen();
  autoUpdateTimer_.setInterval(kAutoUpdateIntervalMs);
  connect(&autoUpdateTimer_, &QTimer::timeout, this, [this] {
    if (autoUpdate_) autoUpdate_();
  });
  if (!platform_.IsSmartphone) autoUpdateTimer_.start();
}

MainWindow::~MainWindow() {
  ShutDown();
  // The screens belong to the application's objects, which outlive this window.
  for (const Screen& screen : screens_) screen.window->setParent(nullptr);
}

void MainWindow::AddCommands() {
  commands_.AddGlobal(kCommandBack, [this] { Back(); });
  commands_.AddGlobal(kCommandClose, [this] { CloseProgram(); });
  commands_.AddGlobal(kCommandQuit, [this] { CloseProgram(); });
  commands_.Add(kCommandContinue, ScreenId::Welcome, [this] { WelcomeContinue(); });
  const ScreenCommandContext screens{*this, objects_, platform_, messages_, commands_, menuStates_};
  AddWelcomeCommands(screens);
  AddCategoryCommands(screens);
  AddPageCommands(screens);
  AddHeadlinesCommands(screens);
  AddItemCommands(screens, links_);
  AddPodcastCommands(screens, links_);
  AddDialogCommands(screens);
  commands_.Add(kCommandNew, ScreenId::Category, [this] {
    if (RunAddChannelWizard())
      objects_.Category().Fill(objects_.Store(), objects_.Store().view.newChannelsOnly);
  });
  connect(&objects_.Saving(), &SaveSchedule::saveFailed, this, &MainWindow::SaySaveFailed);
}

void MainWindow::CreateSoftKeys() {
  softKeys_ = SoftKeyBar::Create(kMenuBarMain, menus_, this);
  softKeyIds_ = SoftKeyIds();
  if (!softKeys_) return;
  connect(softKeys_, &SoftKeyBar::commandChosen, this, &MainWindow::RunCommand);
  if (QMenu* popup = softKeys_->RightPopup()) {
    connect(popup, &QMenu::aboutToShow, this,
            [this, popup] { menuStates_.Update(*popup, current_); });
  }
  ApplyScreenMenu(*softKeys_, menus_, kMenuCategory, softKeyIds_);
  softKeys_->show();
}

void MainWindow::TakeScreens() {
  screens_ = {{
      {ScreenId::Welcome, kMenuWelcome, &objects_.Welcome()},
      {ScreenId::Category, kMenuCategory, &objects_.Category()},
      {ScreenId::Headlines, kMenuHeadlines, &objects_.Headlines()},
      {ScreenId::Item, kMenuItem, &objects_.Item()},
      {ScreenId::Story, kMenuStory, &objects_.Story()},
  }};
  const QString title = windowTitle();
  for (const Screen& screen : screens_) {
    screen.window->setParent(this);
    screen.window->setWindowTitle(title);
  }
  Layout();
}

void MainWindow::ShowFirstScreen() {
  ChannelStore& store = objects_.Store();
  StorageLayout& layout = objects_.Layout();
  if (layout.ChannelsFileExists()) {
    ChannelsFileOpening opening;
    {
      const WaitCursor wait;
      opening = objects_.OpenChannelsFile();
    }
    if (!opening.read) {
      messages_.Show(this, QString::fromStdU16String(OpenFailureMessage(opening)),
                     MessageIcon::Error);
    }
    objects_.Category().Fill(store, store.view.newChannelsOnly);
    ShowScreen(ScreenId::Category);
  } else {
    ShowScreen(ScreenId::Welcome);
  }
  // A missing storage card sends the data to main memory; the user should know where it went.
  if (const auto notice = layout.TakeFallbackNotice()) {
    messages_.Show(this, QString::fromStdU16String(*notice), MessageIcon::Warning);
  }
}

void MainWindow::ShowScreen(ScreenId screen) {
  const Screen* shown = Find(screen);
  if (screen == current_ || !shown) return;
  if (softKeys_) ApplyScreenMenu(*softKeys_, menus_, shown->menu, softKeyIds_);
  current_ = screen;
  Layout();
  shown->window->setFocus();
}

bool MainWindow::RunCommand(int command) { return commands_.Dispatch(command, current_); }

QRect MainWindow::ClientRect() const {
  const int barHeight = softKeys_ ? softKeys_->sizeHint().height() : 0;
  return QRect(0, 0, width(), std::max(0, height() - barHeight));
}

QWidget* MainWindow::ScreenWindow(ScreenId screen) const {
  const Screen* found = Find(screen);
  return found ? found->window : nullptr;
}

const MainWindow::Screen* MainWindow::Find(ScreenId screen) const {
  for (const Screen& entry : screens_) {
    if (entry.id == screen) return &entry;
  }
  return nullptr;
}

void MainWindow::Layout() {
  const QRect client = ClientRect();
  if (softKeys_) softKeys_->setGeometry(0, client.height(), width(), height() - client.height());
  for (const Screen& screen : screens_) {
    const bool current = screen.id == current_;
    screen.window->setGeometry(current ? client : QRect(0, 0, 0, 0));
    // An empty window could still hold the keyboard focus; hidden, it cannot.
    screen.window->setVisible(current);
  }
}

void MainWindow::Back() {
  ShowScreen(objects_.StoreOpen() ? ScreenBefore(current_) : ScreenId::Category);
}

// Escape is the Back key. On a Smartphone it is the phone's own Back key, which also leaves the
// program from its first screens; elsewhere it is the Back soft key, which those screens lack.
void MainWindow::BackKey() {
  const bool firstScreen = current_ == ScreenId::Welcome || current_ == ScreenId::Category;
  if (!platform_.IsSmartphone) {
    if (!firstScreen && current_ != ScreenId::None) RunCommand(kCommandBack);
  } else if (firstScreen) {
    // Minimising also hands the screen back to the program that was in front before.
    HideApp();
  } else {
    ShowScreen(ScreenBefore(current_));
  }
}

void MainWindow::CloseProgram() { close(); }

void MainWindow::WelcomeContinue() {
  if (RunAddChannelWizard())
    objects_.Category().Fill(objects_.Store(), objects_.Store().view.newChannelsOnly);
  ShowScreen(ScreenId::Category);
  objects_.MarkStoreOpen();
}

bool MainWindow::RunAddChannelWizard() {
  const bool finished =
      AddChannelWizard(objects_.Store(), objects_.Layout(), objects_.Passwords(), platform_)
          .Run(this);
  if (finished) objects_.Saving().Changed();
  return finished;
}

void MainWindow::SaySaveFailed(const QString& channelsFile) {
  messages_.Show(this,
                 QString::fromStdU16String(ResourceString(StringId::ChannelsFileSaveFailed,
                                                          channelsFile.toStdU16String())),
                 MessageIcon::Error);
}

void MainWindow::HideApp() {
  showMinimized();
  hidden_ = true;
  if (softKeys_) {
    // The bar may be the one sending the command that hides the window.
    softKeys_->hide();
    softKeys_->deleteLater();
    softKeys_ = nullptr;
  }
  softKeyIds_ = SoftKeyIds();
  Layout();
}

void MainWindow::ReturnFromHide() {
  if (hidden_) {
    showNormal();
    hidden_ = false;
  }
  if (!softKeys_ && !shutDown_) {
    CreateSoftKeys();
    if (const Screen* shown = Find(current_); shown && softKeys_) {
      ApplyScreenMenu(*softKeys_, menus_, shown->menu, softKeyIds_);
    }
    Layout();
  }
}

void MainWindow::ComeForward() {
  // Activation alone may be refused by the desktop, so the soft keys come back here too.
  ReturnFromHide();
  show();
  raise();
  activateWindow();
}

void MainWindow::ShowHelp() {
  if (!help_) help_ = new HelpDialog(links_, this);
  help_->ShowPage(HelpContentsUrl());
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void MainWindow::ShutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  autoUpdateTimer_.stop();
  // Closing the store saves all of it, once the stored feeds of the last save are written.
  objects_.Saving().Cancel();
  objects_.StopRefreshes();
  objects_.Saving().FinishWrites();
  if (objects_.StoreOpen()) {
    const WaitCursor wait;
    const std::filesystem::path path = objects_.Layout().ChannelsFilePath();
    // Closing reports a failed save only now, when nothing can be kept any more: say so rather
    // than lose the changes silently.
    if (!objects_.CloseStore()) SaySaveFailed(QString::fromStdString(path.string()));
    objects_.Category().Empty();
    ShowScreen(ScreenId::Category);
  }
  if (softKeys_) {
    softKeys_->hide();
    softKeys_->deleteLater();
    softKeys_ = nullptr;
  }
  emit exitRequested(0);
}

bool MainWindow::HandleKey(const QKeyEvent& key) {
  const QKeyCombination keys = Keys(key);
  for (const Accelerator& accelerator : kAccelerators) {
    if (keys == accelerator.keys) {
      RunCommand(accelerator.command);
      return true;
    }
  }
  if (keys == QKeyCombination(Qt::Key_Escape)) {
    BackKey();
    return true;
  }
  if (keys == QKeyCombination(Qt::Key_F1)) {
    ShowHelp();
    return true;
  }
  return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  if (static_cast<QWidget*>(watched)->window() != this) return false;
  return HandleKey(static_cast<const QKeyEvent&>(*event));
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) ReturnFromHide();
  return QWidget::event(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  ShutDown();
  event->accept();
}

}  // namespace tw
