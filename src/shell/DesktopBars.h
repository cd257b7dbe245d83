#pragma once

// The menu bar and the toolbar that the side-by-side arrangement shows instead of the soft keys,
// both built from the menu tables, so that they hold the screens' commands under the same texts.
// A chosen item goes out through the menu library's commandChosen, as from any Menu popup.

#include <QKeySequence>
#include <functional>
#include <vector>

#include "MenuStateUpdater.h"

class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace tw {

class MenuLibrary;

class DesktopBars {
public:
  using Shortcut = std::function<QKeySequence(int command)>;

  // `shortcut` gives the keys a command has besides those of the key table, which every menu
  // shows beside its text already;
  // `aboutToShow` runs before a menu of the bar opens.
  DesktopBars(MenuLibrary& menus, QWidget& owner, const Shortcut& shortcut,
              std::function<void()> aboutToShow);

  QMenuBar& MenuBar() const { return *menuBar_; }
  QToolBar& ToolBar() const { return *toolBar_; }
  void SetVisible(bool visible);
  // The menu bar above the toolbar across the top of the owner; the height they take.
  int Height() const;
  void Place(int width);

  // Every command of the menus and the toolbar.
  std::vector<int> Commands() const;
  // As on a Menu popup, except that an item is greyed rather than taken away.
  void Apply(MenuStates states);

private:
  std::vector<QMenu*> Menus() const;

  QMenuBar* menuBar_;
  QToolBar* toolBar_;
  // Holds the toolbar's actions, so that states reach them as they reach a popup's.
  QMenu* toolItems_;
};

}  // namespace tw
