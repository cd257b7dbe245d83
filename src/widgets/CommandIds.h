#pragma once

// Command ids, as the menus, soft keys and buttons carry them, and the menus and soft-key bars by
// number. A menu item without a text of its own shows the string of its command's number, so most
// of these numbers are also rows of the string table.

namespace tw {

inline constexpr int kCommandClose = 1;  // "Done" in dialogs
inline constexpr int kCommandCancel = 2;
inline constexpr int kCommandMenu = 1001;  // the right soft key that opens the Menu popup
inline constexpr int kCommandAbout = 40003;
inline constexpr int kCommandBack = 40021;
inline constexpr int kCommandContinue = 40117;
inline constexpr int kCommandNew = 40108;
inline constexpr int kCommandQuit = 40124;
inline constexpr int kCommandOptions = 40041;

// The category screen.
inline constexpr int kCommandRefreshAll = 40050;
inline constexpr int kCommandShowChannel = 40110;
inline constexpr int kCommandDownloadChannel = 40111;
inline constexpr int kCommandDeleteChannel = 40109;
inline constexpr int kCommandChannelProperties = 40036;
inline constexpr int kCommandMarkAllRead = 40034;
inline constexpr int kCommandMarkAllUnread = 40035;
// The headlines and item screens: Mark as Read, or as Unread, of one item.
inline constexpr int kCommandMarkItem = 41200;

// The category screen's View popup: New Channels Only, and the category filter, All Categories
// then one command for each of the first categories in store order.
inline constexpr int kCommandNewChannelsOnly = 41206;
inline constexpr int kCommandAllCategories = 41205;
inline constexpr int kCommandFirstCategory = 41210;
inline constexpr int kCategoryCommands = 20;

// The headlines screen.
inline constexpr int kCommandRefreshChannel = 40104;
inline constexpr int kCommandPreviousChannel = 40102;
inline constexpr int kCommandNextChannel = 40103;
inline constexpr int kCommandNewHeadlinesOnly = 40030;
inline constexpr int kCommandDoNotSort = 40038;
inline constexpr int kCommandSortByDate = 40032;
inline constexpr int kCommandSortByStatus = 40033;
inline constexpr int kCommandSortAscending = 40039;

// The item and story screens.
inline constexpr int kCommandPreviousNews = 40105;
inline constexpr int kCommandNextNews = 40106;
inline constexpr int kCommandReadStoryOffline = 40148;
inline constexpr int kCommandReadStoryOnline = 40140;
inline constexpr int kCommandPreviousStory = 40149;
inline constexpr int kCommandNextStory = 40150;

// The screens that show one page.
inline constexpr int kCommandTextLargest = 40212;
inline constexpr int kCommandTextLarger = 40023;
inline constexpr int kCommandTextMedium = 40024;
inline constexpr int kCommandTextSmaller = 40025;
inline constexpr int kCommandTextSmallest = 40026;
inline constexpr int kCommandFitToScreen = 40202;
inline constexpr int kCommandClearType = 40208;

// The Podcast popup of the headlines and item screens.
inline constexpr int kCommandDownloadPodcast = 40151;
inline constexpr int kCommandPlayPodcast = 40152;
inline constexpr int kCommandCopyPodcast = 40153;
inline constexpr int kCommandDeletePodcast = 40154;

// The desktop's arrangement: the View choice, help, Stop in the toolbar and the next unread item
// that Space at the end of a page goes to.
inline constexpr int kCommandLayoutAutomatic = 40400;
inline constexpr int kCommandLayoutOneScreen = 40401;
inline constexpr int kCommandLayoutSideBySide = 40402;
inline constexpr int kCommandHelp = 40403;
inline constexpr int kCommandStopRefresh = 40404;
inline constexpr int kCommandNextUnread = 40405;

// The wizard frame's buttons and soft keys.
inline constexpr int kWizardFinishOk = 1;
inline constexpr int kWizardCancel = 2;
inline constexpr int kWizardBack = 2005;
inline constexpr int kWizardNext = 2006;
inline constexpr int kWizardFinish = 2007;

// The edit menu of a text box.
inline constexpr int kEditCommandCut = 40300;
inline constexpr int kEditCommandCopy = 40301;
inline constexpr int kEditCommandPaste = 40302;
inline constexpr int kEditCommandClear = 40303;
inline constexpr int kEditCommandSelectAll = 40304;

// Menus and soft-key bars by number.
inline constexpr int kMenuWelcome = 1044;
inline constexpr int kMenuCategory = 1045;
inline constexpr int kMenuHeadlines = 1046;
inline constexpr int kMenuItem = 1047;
inline constexpr int kMenuDialog = 1048;
inline constexpr int kMenuStory = 1051;
// The menu bar and the toolbar of the side-by-side arrangement.
inline constexpr int kMenuDesktopBar = 1060;
inline constexpr int kMenuDesktopToolbar = 1061;
inline constexpr int kMenuBarMain = 1044;
inline constexpr int kMenuBarWizardNext = 161;
inline constexpr int kMenuBarWizardFinish = 162;
inline constexpr int kMenuBarAbout = 163;

}  // namespace tw
