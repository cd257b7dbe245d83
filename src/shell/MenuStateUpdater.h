#pragma once

// Prepares the Menu popup each time it opens: greying, new texts, check marks and removals. What
// a screen's items look like is computed by plain functions of the store's state, which tests call
// without a menu; each screen adds such a function here, and the updater applies the answers to
// the popup and to the popups inside it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ScreenId.h"

class QMenu;

namespace tw {

struct MenuItemState {
  int command = 0;
  bool enabled = true;
  // Replaces the item's text; none keeps the text it has.
  std::optional<std::u16string> text;
  // None: the item carries no check mark.
  std::optional<bool> checked;
  // The item leaves the popup until the screen's menu is put on the soft keys again.
  bool removed = false;
  // The item is not shown this time the popup opens.
  bool hidden = false;
};

using MenuStates = std::vector<MenuItemState>;

MenuItemState EnabledState(int command, bool enabled);
// Enabled, with the check mark set or clear.
MenuItemState CheckedState(int command, bool checked);
// Enabled, with the new text.
MenuItemState RelabelledState(int command, std::u16string text);
MenuItemState RemovedState(int command);
MenuItemState HiddenState(int command);

// The state of the item of this command, the last one when several name it; none when the
// states do not name it.
const MenuItemState* FindMenuState(const MenuStates& states, int command);

// Items of commands the states do not name are left as they are. A new text is cut at 519
// characters.
void ApplyMenuStates(QMenu& popup, const MenuStates& states);

class MenuStateUpdater {
public:
  using Source = std::function<MenuStates()>;

  // Several sources may serve one screen; their states are applied in the order they were added.
  void Add(ScreenId screen, Source source);
  MenuStates StatesFor(ScreenId screen) const;
  void Update(QMenu& popup, ScreenId screen) const;

private:
  struct Entry {
    ScreenId screen;
    Source source;
  };
  std::vector<Entry> sources_;
};

}  // namespace tw
