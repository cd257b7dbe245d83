#pragma once

// Puts a screen's menu on the soft keys: item 0 of the menu becomes the left key, and item 1 either
// fills the Menu popup of the right key or, when it is a command, becomes the right key.

namespace tw {

class MenuLibrary;
class SoftKeyBar;

// The commands the two keys carry now; 0 until read from the bar.
struct SoftKeyIds {
  int left = 0;
  int right = 0;
};

// False, with the bar unchanged, when there is no such menu.
bool ApplyScreenMenu(SoftKeyBar& bar, MenuLibrary& menus, int menuNumber, SoftKeyIds& ids);

}  // namespace tw
