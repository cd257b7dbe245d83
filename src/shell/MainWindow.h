#pragma once

// The program's one top-level window. It shows one screen at a time above the soft-key bar, or on
// a wide window the channels, the headlines and the page side by side under a menu bar and a
// toolbar. It receives every command (soft keys, the Menu popup, the menu bar, the command keys)
// and routes it by the current screen: side by side, the pane with the focus, or the pane nearest
// to it that offers the command. On its way out it closes the store, which saves it.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "CommandDispatcher.h"
#include "HelpDialog.h"
#include "MenuLibrary.h"
#include "MenuStateUpdater.h"
#include "Platform.h"
#include "ScreenId.h"
#include "SoftKeyMenu.h"
#include "WideLayout.h"

namespace tw {

class AppObjects;
class DesktopBars;
class MessageBoxes;
class SoftKeyBar;
class UrlOpener;

// The Stop item greyed unless a refresh runs; the check mark on the layout chosen.
MenuStates WindowMenuStates(bool refreshRunning, ViewLayout layout);

class MainWindow : public QWidget {
  Q_OBJECT

public:
  // Builds the soft keys, takes in the screens and shows the first one: the category screen when
  // the channels file exists (opening the store), else the welcome screen.
  MainWindow(AppObjects& objects, const Platform& platform, MessageBoxes& messages,
             UrlOpener& links);
  ~MainWindow() override;

  ScreenId CurrentScreen() const { return current_; }
  // Nothing when the screen is shown already. Side by side, the screen's pane shows it, and takes
  // the focus when it lies left of the current one or is the same pane (as Back goes): a pane to
  // the right is filled while the user stays where the choice was made.
  void ShowScreen(ScreenId screen);
  // As if chosen on a soft key or in the Menu popup; side by side, a command the current screen
  // does not offer runs on the first pane that does. False when it is ignored.
  bool RunCommand(int command);

  bool SideBySide() const { return sideBySide_; }
  // The menu bar and the toolbar, shown while side by side.
  const DesktopBars& Bars() const { return *bars_; }

  // Minimises the window and drops the soft keys until the window is activated again.
  void HideApp();
  bool IsHidden() const { return hidden_; }
  // Another start of the program asked for this window.
  void ComeForward();
  void ShowHelp();

  // Where the current screen is shown: the window above the soft-key bar.
  QRect ClientRect() const;
  // None while the window is hidden.
  SoftKeyBar* SoftKeys() const { return softKeys_; }
  const SoftKeyIds& SoftKeyCommands() const { return softKeyIds_; }
  QWidget* ScreenWindow(ScreenId screen) const;
  HelpDialog* Help() const { return help_; }

  // Every 30 seconds, on devices that are not Smartphones.
  void SetAutoUpdateHandler(std::function<void()> handler) { autoUpdate_ = std::move(handler); }
  bool AutoUpdateTimerActive() const { return autoUpdateTimer_.isActive(); }

  // The way out, run once whichever way the program ends: the timer stops, an open store is closed
  // (and so saved), the soft keys go, and exitRequested(0) follows.
  void ShutDown();

signals:
  void exitRequested(int code);

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  struct Screen {
    ScreenId id;
    int menu;
    QWidget* window;
  };

  void AddCommands();
  void CreateSoftKeys();
  void TakeScreens();
  void ShowFirstScreen();
  void Layout();
  void Arrange(bool sideBySide);
  void ApplyCurrentMenu();
  void SetViewLayout(ViewLayout layout);
  // Where the command runs: the current screen when it offers it, side by side the first pane
  // that does; None when nowhere.
  ScreenId CommandScreen(int command) const;
  // What the menu bar and the toolbar show: each command as the Menu popup of its screen has it,
  // greyed where no pane offers it.
  MenuStates DesktopStates();
  void UpdateBars();
  void FollowFocus(QWidget* focus);
  ScreenId IdOf(const QWidget* screen) const;
  const Screen* Find(ScreenId screen) const;
  bool HandleKey(const QKeyEvent& key, QWidget* watched);
  bool HandlePaneKey(QKeyCombination keys, QWidget* watched);
  // Into the options, as the panes are left.
  void KeepPaneSizes();
  // True for the events of a second click that would land on another screen than the first.
  bool DropsSecondClick(const QMouseEvent& mouse);
  // False when no screen takes such a command, or the key has no soft key to press.
  bool PressKey(const CommandKey& key);
  // The screen the command goes to offers it: its menu item, if it has one, is neither greyed nor
  // gone.
  bool Offered(int command) const;

  void Back();
  void BackKey();
  void CloseProgram();
  void WelcomeContinue();
  // Saved soon when it ended with Finish.
  bool RunAddChannelWizard();
  void ReturnFromHide();
  void SaySaveFailed(const QString& channelsFile);

  AppObjects& objects_;
  const Platform platform_;
  MessageBoxes& messages_;
  UrlOpener& links_;
  MenuLibrary menus_;
  CommandDispatcher commands_;
  MenuStateUpdater menuStates_;
  std::array<Screen, 5> screens_{};
  ScreenId current_ = ScreenId::None;
  SoftKeyBar* softKeys_ = nullptr;
  SoftKeyIds softKeyIds_;
  WideLayout wide_;
  std::unique_ptr<DesktopBars> bars_;
  bool sideBySide_ = false;
  // Keeps the toolbar's greying up to date with refreshes that start and end on their own.
  QTimer barsTimer_;
  bool hidden_ = false;
  bool shutDown_ = false;
  QTimer autoUpdateTimer_;
  std::function<void()> autoUpdate_;
  QPointer<HelpDialog> help_;
  // The last click's release, and the screen it was made on.
  struct Release {
    quint64 time = 0;
    QPointF place;
    ScreenId screen = ScreenId::None;
  };
  std::optional<Release> lastRelease_;
  bool droppingClick_ = false;
};

}  // namespace tw
