#pragma once

// Command ids, as the menus and soft keys carry them.

namespace tw {

inline constexpr int kCommandClose = 1;  // Ctrl+Q, and "Done" in dialogs
inline constexpr int kCommandCancel = 2;
inline constexpr int kCommandMenu = 1001;  // the right soft key that opens the Menu popup
inline constexpr int kCommandAbout = 40003;
inline constexpr int kCommandBack = 40021;
inline constexpr int kCommandContinue = 40117;
inline constexpr int kCommandNew = 40108;
inline constexpr int kCommandQuit = 40124;

// Menus and soft-key bars by number.
inline constexpr int kMenuWelcome = 1044;
inline constexpr int kMenuCategory = 1045;
inline constexpr int kMenuHeadlines = 1046;
inline constexpr int kMenuItem = 1047;
inline constexpr int kMenuDialog = 1048;
inline constexpr int kMenuStory = 1051;
inline constexpr int kMenuBarMain = 1044;

}  // namespace tw
