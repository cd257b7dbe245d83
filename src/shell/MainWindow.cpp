#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleHints>
#include <algorithm>
#include <filesystem>
#include <map>

#include "AddChannelWizard.h"
#include "AppObjects.h"
#include "BundledResources.h"
#include "CategoryCommands.h"
#include "CategoryScreen.h"
#include "CategoryViewCommands.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "CommandKeys.h"
#include "DesktopBars.h"
#include "DialogCommands.h"
#include "HeadlinesCommands.h"
#include "HeadlinesScreen.h"
#include "HelpDialog.h"
#include "HtmlView.h"
#include "ItemCommands.h"
#include "ItemScreen.h"
#include "MessageBoxes.h"
#include "OptionsSaving.h"
#include "PageCommands.h"
#include "PodcastCommands.h"
#include "ReadMarkCommands.h"
#include "RefreshEngine.h"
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
constexpr int kBarsUpdateIntervalMs = 500;

// The menus show the key table's keys already; the menu bar adds Escape beside Back, which the
// window reads itself.
QKeySequence AcceleratorOf(int command) {
  return command == kCommandBack ? QKeySequence(Qt::Key_Escape) : QKeySequence();
}

struct LayoutCommand {
  int command;
  ViewLayout layout;
};

constexpr LayoutCommand kLayoutCommands[] = {
    {kCommandLayoutAutomatic, ViewLayout::Automatic},
    {kCommandLayoutOneScreen, ViewLayout::OneScreen},
    {kCommandLayoutSideBySide, ViewLayout::SideBySide},
};

constexpr ScreenId kEveryScreen[] = {ScreenId::Welcome, ScreenId::Category, ScreenId::Headlines,
                                     ScreenId::Item, ScreenId::Story};

// Side by side, from left to right; the item and the story share the page pane.
int PaneRank(ScreenId screen) {
  switch (screen) {
    case ScreenId::Category:
      return 0;
    case ScreenId::Headlines:
      return 1;
    default:
      return 2;
  }
}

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
  // Other modifier bits, such as the keypad flag, are masked off because the combinations are
  // compared for equality. Shift stays in, so Ctrl+Shift+A is not taken for Ctrl+A.
  constexpr Qt::KeyboardModifiers kChordKeys =
      Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  return QKeyCombination(key.modifiers() & kChordKeys, Qt::Key(key.key()));
}

}  // namespace

MenuStates WindowMenuStates(bool refreshRunning, ViewLayout layout) {
  MenuStates states = {EnabledState(kCommandStopRefresh, refreshRunning)};
  for (const LayoutCommand& choice : kLayoutCommands) {
    states.push_back(CheckedState(choice.command, choice.layout == layout));
  }
  return states;
}

MainWindow::MainWindow(AppObjects& objects, const Platform& platform, MessageBoxes& messages,
                       UrlOpener& links)
    : objects_(objects),
      platform_(platform),
      messages_(messages),
      links_(links),
      menus_(MenuResources::Embedded()),
      wide_(*this) {
  setWindowTitle(QString::fromStdU16String(ResourceString(StringId::ProgramTitle)));
  setWindowIcon(ApplicationIcon());
  resize(kDefaultSize);
  connect(&menus_, &MenuLibrary::commandChosen, this, &MainWindow::RunCommand);
  AddCommands();
  bars_ = std::make_unique<DesktopBars>(menus_, *this, AcceleratorOf, [this] { UpdateBars(); });
  wide_.RestoreSizes(
      QByteArray::fromBase64(QByteArray::fromStdString(objects_.Store().Options().PaneSizes)));
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* focus) { FollowFocus(focus); });
  barsTimer_.setInterval(kBarsUpdateIntervalMs);
  connect(&barsTimer_, &QTimer::timeout, this, &MainWindow::UpdateBars);
  // The command keys and Back are read before any control sees the key, so that they work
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

// ShutDown comes first because it still shows a screen and uses the store; after a normal close it
// returns at once. Detaching the screens then keeps QWidget's destructor from deleting them as its
// children.
MainWindow::~MainWindow() {
  ShutDown();
  // The screens belong to the application's objects, which outlive this window.
  for (const Screen& screen : screens_) screen.window->setParent(nullptr);
}

void MainWindow::AddCommands() {
  commands_.AddGlobal(kCommandBack, [this] { Back(); });
  commands_.AddGlobal(kCommandClose, [this] { CloseProgram(); });
  commands_.AddGlobal(kCommandQuit, [this] { CloseProgram(); });
  commands_.AddGlobal(kCommandHelp, [this] { ShowHelp(); });
  commands_.AddGlobal(kCommandStopRefresh, [this] { objects_.Engine().Stop(); });
  for (const LayoutCommand& choice : kLayoutCommands) {
    commands_.AddGlobal(choice.command, [this, layout = choice.layout] { SetViewLayout(layout); });
  }
  for (const ScreenId screen : kEveryScreen) {
    menuStates_.Add(screen, [this] {
      return WindowMenuStates(objects_.Engine().Running(),
                              ViewLayoutOf(objects_.Store().Options().ViewLayout));
    });
  }
  commands_.Add(kCommandContinue, ScreenId::Welcome, [this] { WelcomeContinue(); });
  const ScreenCommandContext screens{*this, objects_, platform_, messages_, commands_, menuStates_};
  AddWelcomeCommands(screens);
  AddCategoryCommands(screens);
  AddCategoryViewCommands(screens);
  AddPageCommands(screens);
  AddHeadlinesCommands(screens);
  AddItemCommands(screens, links_);
  AddReadMarkCommands(screens);
  AddPodcastCommands(screens, links_);
  AddDialogCommands(screens);
  commands_.Add(kCommandNew, ScreenId::Category, [this] {
    if (RunAddChannelWizard())
      objects_.Category().Fill(objects_.Store(), objects_.Store().view.newChannelsOnly);
  });
  connect(&objects_.Saving(), &SaveSchedule::saveFailed, this, &MainWindow::SaySaveFailed);
}

// Runs at construction and again on each return from hiding. The bar starts with the category
// menu, so a caller that has another screen up must apply that screen's menu afterwards.
void MainWindow::CreateSoftKeys() {
  softKeys_ = SoftKeyBar::Create(kMenuBarMain, menus_, this);
  softKeyIds_ = SoftKeyIds();
  // Without a bar the window still works: ClientRect then gives the screens the full height.
  if (!softKeys_) return;
  connect(softKeys_, &SoftKeyBar::commandChosen, this, &MainWindow::RunCommand);
  if (QMenu* popup = softKeys_->RightPopup()) {
    // The states are worked out at each opening, with the screen current at that moment, so the
    // popup follows changes made since it was last open.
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
    // A new parent makes Qt hide the widget. As current_ is still None here, the Layout below
    // keeps all five screens hidden until ShowScreen picks one.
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
  if (sideBySide_ && screen != ScreenId::Welcome) {
    if (screen == ScreenId::Item || screen == ScreenId::Story) wide_.ShowPage(*shown->window);
    if (PaneRank(screen) <= PaneRank(current_)) {
      current_ = screen;
      shown->window->setFocus();
    }
    UpdateBars();
    return;
  }
  current_ = screen;
  ApplyCurrentMenu();
  Layout();
  shown->window->setFocus();
}

void MainWindow::ApplyCurrentMenu() {
  const Screen* shown = Find(current_);
  if (softKeys_ && shown) ApplyScreenMenu(*softKeys_, menus_, shown->menu, softKeyIds_);
}

bool MainWindow::RunCommand(int command) {
  const ScreenId screen = CommandScreen(command);
  if (screen == ScreenId::None) return false;
  const ScreenId focused = current_;
  // The handlers take the current screen for the one they act on; a handler that shows another
  // screen leaves that one current.
  current_ = screen;
  const bool ran = commands_.Dispatch(command, screen);
  if (current_ == screen) current_ = focused;
  UpdateBars();
  return ran;
}

ScreenId MainWindow::CommandScreen(int command) const {
  if (commands_.Handles(command, current_)) return current_;
  if (!sideBySide_) return ScreenId::None;
  for (const ScreenId pane : {ScreenId::Category, ScreenId::Headlines, IdOf(wide_.Page())}) {
    if (commands_.Handles(command, pane)) return pane;
  }
  return ScreenId::None;
}

MenuStates MainWindow::DesktopStates() {
  std::map<ScreenId, MenuStates> byScreen;
  MenuStates states;
  const ScreenId focused = current_;
  for (const int command : bars_->Commands()) {
    const ScreenId screen = CommandScreen(command);
    if (screen == ScreenId::None) {
      states.push_back(EnabledState(command, false));
      continue;
    }
    auto [entry, added] = byScreen.try_emplace(screen);
    if (added) {
      // As when the command runs there.
      current_ = screen;
      entry->second = menuStates_.StatesFor(screen);
      current_ = focused;
    }
    const MenuItemState* found = FindMenuState(entry->second, command);
    states.push_back(found ? *found : EnabledState(command, true));
  }
  return states;
}

void MainWindow::UpdateBars() {
  if (sideBySide_ && bars_) bars_->Apply(DesktopStates());
}

// Kept the moment it is chosen, as every option is; the panes' widths follow the window's size
// and place, written on the way out.
void MainWindow::SetViewLayout(ViewLayout layout) {
  AppOptions& options = objects_.Store().Options();
  options.ViewLayout = static_cast<std::uint32_t>(layout);
  SaveOptions(options, messages_, this);
  Layout();
}

void MainWindow::FollowFocus(QWidget* focus) {
  if (!sideBySide_ || !focus) return;
  const ScreenId screen = IdOf(wide_.PaneScreenOf(focus));
  if (screen == ScreenId::None || screen == current_) return;
  current_ = screen;
  UpdateBars();
}

ScreenId MainWindow::IdOf(const QWidget* screen) const {
  for (const Screen& entry : screens_) {
    if (screen && entry.window == screen) return entry.id;
  }
  return ScreenId::None;
}

QRect MainWindow::ClientRect() const {
  if (sideBySide_) {
    const int top = bars_->Height();
    return QRect(0, top, width(), std::max(0, height() - top));
  }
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
  // The welcome page stays a screen of its own.
  const bool reading = current_ != ScreenId::None && current_ != ScreenId::Welcome;
  const bool sideBySide =
      reading &&
      ShowsSideBySide(ViewLayoutOf(objects_.Store().Options().ViewLayout), width(), sideBySide_);
  const bool rearranged = sideBySide != sideBySide_;
  if (rearranged) Arrange(sideBySide);
  if (softKeys_) softKeys_->setVisible(!sideBySide_);
  const QRect client = ClientRect();
  if (sideBySide_) {
    bars_->Place(width());
    wide_.Splitter().setGeometry(client);
  } else {
    if (softKeys_) softKeys_->setGeometry(0, client.height(), width(), height() - client.height());
    for (const Screen& screen : screens_) {
      const bool current = screen.id == current_;
      screen.window->setGeometry(current ? client : QRect(0, 0, 0, 0));
      // An empty window could still hold the keyboard focus; hidden, it cannot.
      screen.window->setVisible(current);
    }
  }
  if (const Screen* shown = Find(current_); rearranged && shown) shown->window->setFocus();
}

// The screens keep what they show, so the channel, the item and the selections stay as they were.
void MainWindow::Arrange(bool sideBySide) {
  sideBySide_ = sideBySide;
  if (sideBySide) {
    wide_.Take(objects_.Category(), objects_.Headlines(), objects_.Item(), objects_.Story());
    wide_.ShowPage(current_ == ScreenId::Story ? static_cast<QWidget&>(objects_.Story())
                                               : objects_.Item());
    barsTimer_.start();
  } else {
    KeepPaneSizes();
    wide_.Release();
    barsTimer_.stop();
    ApplyCurrentMenu();
  }
  bars_->SetVisible(sideBySide);
  UpdateBars();
}

void MainWindow::KeepPaneSizes() {
  if (const QByteArray sizes = wide_.Sizes(); !sizes.isEmpty())
    objects_.Store().Options().PaneSizes = sizes.toBase64().toStdString();
}

void MainWindow::Back() {
  ShowScreen(objects_.StoreOpen() ? ScreenBefore(current_) : ScreenId::Category);
}

// Escape is the Back key. On a Smartphone it is the phone's own Back key, which also leaves the
// program from its first screens; elsewhere it is the Back soft key, which those screens lack.
void MainWindow::BackKey() {
  const bool firstScreen = current_ == ScreenId::Welcome || current_ == ScreenId::Category;
  if (!platform_.IsSmartphone) {
    // Goes through the dispatcher to Back, and so depends on StoreOpen. The Smartphone branch
    // below calls ShowScreen directly and does not look at it.
    if (!firstScreen && current_ != ScreenId::None) RunCommand(kCommandBack);
  } else if (firstScreen) {
    // Minimising also hands the screen back to the program that was in front before.
    HideApp();
  } else {
    ShowScreen(ScreenBefore(current_));
  }
}

// close() raises the close event, whose handler runs ShutDown.
void MainWindow::CloseProgram() { close(); }

void MainWindow::WelcomeContinue() {
  if (RunAddChannelWizard())
    objects_.Category().Fill(objects_.Store(), objects_.Store().view.newChannelsOnly);
  ShowScreen(ScreenId::Category);
  objects_.MarkStoreOpen();
}

bool MainWindow::RunAddChannelWizard() {
  AddChannelWizard wizard(objects_.Store(), objects_.Layout(), objects_.Passwords(), platform_);
  // A desktop's OPML file may be anywhere, not only in the documents folder.
  if (platform_.PlatformKind == PlatformKind::Desktop) wizard.SetFileChooser(DesktopOpmlChooser());
  const bool finished = wizard.Run(this);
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
  // Tells ReturnFromHide to restore the window size state; an ordinary activation must not call
  // showNormal.
  hidden_ = true;
  if (softKeys_) {
    // The bar may be the one sending the command that hides the window.
    softKeys_->hide();
    softKeys_->deleteLater();
    // Cleared at once, though the bar itself is deleted later: Layout below then gives the screen
    // the whole window, and ReturnFromHide sees that a new bar is needed.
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
    ApplyCurrentMenu();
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
  // Built on first use and then kept. The QPointer turns null if the dialog is destroyed, in which
  // case the next call builds another.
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
  barsTimer_.stop();
  KeepPaneSizes();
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

bool MainWindow::Offered(int command) const {
  const ScreenId screen = CommandScreen(command);
  if (screen == ScreenId::None) return false;
  const MenuStates states = menuStates_.StatesFor(screen);
  const MenuItemState* state = FindMenuState(states, command);
  return !state || (state->enabled && !state->removed);
}

bool MainWindow::PressKey(const CommandKey& key) {
  switch (key.target) {
    case CommandKey::Target::LeftSoftKey:
      if (!softKeys_) return false;
      softKeys_->PressLeft();
      return true;
    case CommandKey::Target::RightSoftKey:
      if (!softKeys_) return false;
      softKeys_->PressRight();
      return true;
    case CommandKey::Target::Command:
      // A greyed or removed item's key does nothing, as the item does.
      return Offered(key.command) && RunCommand(key.command);
  }
  return false;
}

bool MainWindow::HandleKey(const QKeyEvent& key, QWidget* watched) {
  const QKeyCombination keys = Keys(key);
  // One key may name commands of several screens: the first the screen shown offers takes it, and
  // a key no command takes goes on to the control with the focus.
  for (const CommandKey& command : menus_.Resources().Keys()) {
    if (KeySequence(command.keys) == QKeySequence(keys) && PressKey(command)) return true;
  }
  if (keys == QKeyCombination(Qt::Key_Escape)) {
    BackKey();
    return true;
  }
  return HandlePaneKey(keys, watched);
}

// Side by side, Tab goes round the panes, and Space pages through the item and past its end to
// the next unread one.
bool MainWindow::HandlePaneKey(QKeyCombination keys, QWidget* watched) {
  if (!sideBySide_) return false;
  const bool backwards = keys == QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab) ||
                         keys == QKeyCombination(Qt::Key_Backtab);
  if (keys == QKeyCombination(Qt::Key_Tab) || backwards) {
    if (QWidget* pane = wide_.NextPane(watched, !backwards)) pane->setFocus(Qt::TabFocusReason);
    return true;
  }
  ItemScreen& item = objects_.Item();
  if (keys != QKeyCombination(Qt::Key_Space) || wide_.PaneScreenOf(watched) != &item) return false;
  QScrollBar* scroll = item.View().verticalScrollBar();
  if (scroll->value() < scroll->maximum()) {
    scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
  } else {
    RunCommand(kCommandNextUnread);
  }
  return true;
}

// A click that opens a screen must not have its double-click's second click act on what the new
// screen shows under the pointer (a channel's row opening the headline there): a press as close
// in time and place to the last release as a double-click's, on another screen, is dropped with
// its release.
bool MainWindow::DropsSecondClick(const QMouseEvent& mouse) {
  switch (mouse.type()) {
    // Widgets get a double-click's second press as the double-click alone.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const QStyleHints& hints = *QGuiApplication::styleHints();
      droppingClick_ = lastRelease_ && lastRelease_->screen != current_ &&
                       mouse.timestamp() - lastRelease_->time <=
                           static_cast<quint64>(hints.mouseDoubleClickInterval()) &&
                       (mouse.globalPosition() - lastRelease_->place).manhattanLength() <=
                           hints.mouseDoubleClickDistance();
      return droppingClick_;
    }
    case QEvent::MouseButtonRelease: {
      const bool dropped = droppingClick_;
      droppingClick_ = false;
      // Seen again as the release goes up to a parent, by then perhaps on another screen.
      if (!lastRelease_ || lastRelease_->time != mouse.timestamp())
        lastRelease_ = Release{mouse.timestamp(), mouse.globalPosition(), current_};
      return dropped;
    }
    default:
      return false;
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      return HandleKey(static_cast<const QKeyEvent&>(*event), static_cast<QWidget*>(watched));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      return DropsSecondClick(static_cast<const QMouseEvent&>(*event));
    default:
      return false;
  }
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
  // Accepted whether or not the save succeeded; ShutDown has already told the user of a failure.
  event->accept();
}

}  // namespace tw
