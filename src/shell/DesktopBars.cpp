/*
 * Fills a menu bar and a toolbar from two menu tables and afterwards treats them as one list of
 * menus. The toolbar's items sit in a menu of their own, so shortcuts, command collection and
 * state changes reach both bars by the same walk.
 */
#include "DesktopBars.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "CommandIds.h"
#include "MenuLibrary.h"

namespace tw {

namespace {

// Goes into submenus depth first; a submenu adds its contents but not its own entry. A command
// that stands in both bars is listed twice.
void CollectCommands(const QMenu& menu, std::vector<int>& commands) {
  for (const QAction* action : menu.actions()) {
    if (const QMenu* inner = action->menu()) {
      CollectCommands(*inner, commands);
    } else if (!action->isSeparator()) {
      commands.push_back(action->data().toInt());
    }
  }
}

// The keys are shown, not bound: the window reads them itself wherever the focus is, and a bound
// shortcut would run the command a second time.
void ShowShortcuts(const QMenu& menu, const DesktopBars::Shortcut& shortcut) {
  for (QAction* action : menu.actions()) {
    if (const QMenu* inner = action->menu()) {
      ShowShortcuts(*inner, shortcut);
    } else if (const QKeySequence keys = shortcut(action->data().toInt()); !keys.isEmpty()) {
      action->setShortcut(keys);
      action->setShortcutContext(Qt::WidgetShortcut);
    }
  }
}

}  // namespace

// Qt parents own the widgets: the owner holds both bars and the toolbar holds its item menu, so
// the toolbar is created before that menu. A table that is not found leaves its bar empty.
DesktopBars::DesktopBars(MenuLibrary& menus, QWidget& owner, const Shortcut& shortcut,
                         std::function<void()> aboutToShow)
    : menuBar_(new QMenuBar(&owner)),
      toolBar_(new QToolBar(&owner)),
      toolItems_(new QMenu(toolBar_)) {
  if (const MenuItem* bar = menus.Resources().Menu(kMenuDesktopBar)) {
    for (const MenuItem& item : bar->items) {
      if (item.kind != MenuItem::Kind::Popup) continue;
      QMenu* menu = menuBar_->addMenu(QString::fromStdU16String(item.text));
      menus.AppendItems(*menu, item);
      QObject::connect(menu, &QMenu::aboutToShow, menuBar_, aboutToShow);
    }
  }
  if (const MenuItem* tools = menus.Resources().Menu(kMenuDesktopToolbar)) {
    menus.AppendItems(*toolItems_, *tools);
  }
  // The toolbar shows the menu's own actions, not copies, so a state applied to the menu changes
  // the button too. The menu must be filled first.
  toolBar_->addActions(toolItems_->actions());
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  toolBar_->setFocusPolicy(Qt::NoFocus);
  for (QMenu* menu : Menus()) ShowShortcuts(*menu, shortcut);
  SetVisible(false);
}

std::vector<QMenu*> DesktopBars::Menus() const {
  std::vector<QMenu*> menus;
  for (QAction* action : menuBar_->actions()) {
    if (QMenu* menu = action->menu()) menus.push_back(menu);
  }
  menus.push_back(toolItems_);
  return menus;
}

void DesktopBars::SetVisible(bool visible) {
  menuBar_->setVisible(visible);
  toolBar_->setVisible(visible);
}

int DesktopBars::Height() const {
  return menuBar_->sizeHint().height() + toolBar_->sizeHint().height();
}

// Uses the same size hints as Height: with hints of 22 and 30, the toolbar starts at 22 and the
// bars end at 52.
void DesktopBars::Place(int width) {
  const int menuHeight = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width, menuHeight);
  toolBar_->setGeometry(0, menuHeight, width, toolBar_->sizeHint().height());
}

std::vector<int> DesktopBars::Commands() const {
  std::vector<int> commands;
  for (const QMenu* menu : Menus()) CollectCommands(*menu, commands);
  return commands;
}

// The states are taken by value, so turning removal into greying leaves the caller's list as it
// was.
void DesktopBars::Apply(MenuStates states) {
  for (MenuItemState& state : states) {
    if (state.removed) {
      state.removed = false;
      state.enabled = false;
    }
  }
  for (QMenu* menu : Menus()) ApplyMenuStates(*menu, states);
}

}  // namespace tw
