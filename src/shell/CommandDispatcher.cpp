/*
 * Keeps all registrations in one list that is only appended to, and searches it for each command.
 * Dispatch and Handles share that lookup, so their answers agree.
 */
#include "CommandDispatcher.h"

#include <utility>

namespace tw {

void CommandDispatcher::AddGlobal(int command, Handler handler) {
  routes_.push_back({command, true, ScreenId::None, std::move(handler)});
}

void CommandDispatcher::Add(int command, ScreenId screen, Handler handler) {
  routes_.push_back({command, false, screen, std::move(handler)});
}

bool CommandDispatcher::Dispatch(int command, ScreenId current) const {
  const Route* route = RouteOf(command, current);
  if (!route) return false;
  // A copy: the handler may change the table while it runs.
  const Handler handler = route->handler;
  handler();
  return true;
}

bool CommandDispatcher::Handles(int command, ScreenId screen) const {
  return RouteOf(command, screen) != nullptr;
}

const CommandDispatcher::Route* CommandDispatcher::RouteOf(int command, ScreenId screen) const {
  // A global route ends the search even when its handler is empty: the screen's own route is then
  // not tried, and the command counts as unhandled.
  const Route* route = Find(command, true, ScreenId::None);
  if (!route) route = Find(command, false, screen);
  return route && route->handler ? route : nullptr;
}

const CommandDispatcher::Route* CommandDispatcher::Find(int command, bool global,
                                                        ScreenId screen) const {
  // The first match wins, so a second route for the same command and screen never runs.
  for (const Route& route : routes_) {
    if (route.command == command && route.global == global && (global || route.screen == screen))
      return &route;
  }
  return nullptr;
}

}  // namespace tw
