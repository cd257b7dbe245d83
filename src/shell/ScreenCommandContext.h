#pragma once

// What the screens' command tables are built with: the main window routes the commands, the
// application's objects carry the store, the engine and the screens.

namespace tw {

class AppObjects;
class CommandDispatcher;
class MainWindow;
class MenuStateUpdater;
class MessageBoxes;
struct Platform;

struct ScreenCommandContext {
  MainWindow& window;
  AppObjects& objects;
  const Platform& platform;
  MessageBoxes& messages;
  CommandDispatcher& commands;
  MenuStateUpdater& menuStates;
};

}  // namespace tw
