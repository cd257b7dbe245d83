#pragma once

// Routes a command id to its handler by the screen shown. Commands that belong to every screen are
// tried first; any other command runs only on the screen it was added for.

#include <functional>
#include <vector>

#include "ScreenId.h"

namespace tw {

class CommandDispatcher {
public:
  using Handler = std::function<void()>;

  // On every screen.
  void AddGlobal(int command, Handler handler);
  void Add(int command, ScreenId screen, Handler handler);

  // False when neither a global command nor one of `current` has that id: the command is ignored.
  bool Dispatch(int command, ScreenId current) const;
  // Whether Dispatch would run a handler for the command on that screen.
  bool Handles(int command, ScreenId screen) const;

private:
  struct Route {
    int command;
    bool global;
    ScreenId screen;
    Handler handler;
  };
  // The route Dispatch takes; none when it would ignore the command.
  const Route* RouteOf(int command, ScreenId screen) const;
  const Route* Find(int command, bool global, ScreenId screen) const;

  std::vector<Route> routes_;
};

}  // namespace tw
