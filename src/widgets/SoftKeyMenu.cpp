/*
 * Puts a new menu on an existing bar, finding each key by the command remembered in `ids` and then
 * recording the new one for the next call.
 */
#include "SoftKeyMenu.h"

#include <QMenu>

#include "MenuLibrary.h"
#include "SoftKeyBar.h"

namespace tw {

bool ApplyScreenMenu(SoftKeyBar& bar, MenuLibrary& menus, int menuNumber, SoftKeyIds& ids) {
  const MenuItem* menu = menus.Resources().Menu(menuNumber);
  if (!menu || menu->items.empty()) return false;

  if (ids.left == 0) ids.left = bar.LeftCommand();
  const MenuItem& left = menu->items[0];
  bar.SetButton(ids.left, left.command, QString::fromStdU16String(left.text));
  ids.left = left.command;

  if (ids.right == 0) ids.right = bar.RightCommand();
  // Emptied even when the new menu has no second item, so that the previous screen's entries do
  // not remain.
  if (QMenu* popup = bar.RightPopup()) popup->clear();
  if (menu->items.size() < 2) return true;
  const MenuItem& right = menu->items[1];
  if (right.kind == MenuItem::Kind::Popup) {
    if (QMenu* popup = bar.RightPopup()) menus.AppendItems(*popup, right);
  } else {
    bar.SetButton(ids.right, right.command, QString::fromStdU16String(right.text));
    ids.right = right.command;
  }
  return true;
}

}  // namespace tw
