/*
 * Carries out the headlines screen's commands and works out what its menu shows. One shared
 * HeadlinesCommands object stands behind both the dispatcher's handlers and the list's key
 * signals, and acts on whatever channel the screen holds at that moment. The view settings in the
 * store are the common state: a handler changes them, tells the save schedule and then has the
 * screen catch up. The menu provider reads the same settings, the engine and the category list
 * afresh when asked, so no handler has to update the menu itself.
 */
#include "HeadlinesCommands.h"

#include <functional>
#include <memory>

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelOpening.h"
#include "CommandDispatcher.h"
#include "CommandIds.h"
#include "HeadlinesScreen.h"
#include "MainWindow.h"
#include "Platform.h"
#include "RefreshCompletions.h"
#include "RefreshEngine.h"
#include "Resources.h"
#include "ScreenCompletions.h"
#include "WaitCursor.h"

namespace tw {

namespace {

struct SortCommand {
  int command;
  SortKind kind;
};
// One row serves both the command's registration and its check mark, so an order added here gets
// both.
constexpr SortCommand kSortCommands[] = {{kCommandDoNotSort, SortKind::None},
                                         {kCommandSortByDate, SortKind::ByDate},
                                         {kCommandSortByStatus, SortKind::ByStatus}};

enum class Direction { Previous, Next };

class HeadlinesCommands {
public:
  explicit HeadlinesCommands(const ScreenCommandContext& context)
      : window_(context.window), objects_(context.objects), completions_(window_, objects_) {}

  void RefreshOrStop();
  void MoveToChannel(Direction direction);
  void ToggleNewHeadlinesOnly();
  // The direction stays.
  void SortBy(SortKind kind) { SortTo(kind, Store().view.sortDirection); }
  // The key stays.
  void ToggleAscending() {
    const bool ascending = Store().view.sortDirection == SortDirection::Ascending;
    SortTo(Store().view.sortKind, ascending ? SortDirection::Descending : SortDirection::Ascending);
  }
  void MarkAll(bool read);

private:
  ChannelStore& Store() { return objects_.Store(); }
  HeadlinesScreen& Screen() { return objects_.Headlines(); }
  void SortTo(SortKind kind, SortDirection direction);

  // These two references stay declared before completions_, which is constructed from them:
  // members are initialised in declaration order.
  MainWindow& window_;
  AppObjects& objects_;
  ScreenCompletions completions_;
};

void HeadlinesCommands::RefreshOrStop() {
  RefreshEngine& engine = objects_.Engine();
  if (engine.Running()) {
    engine.Stop();
    return;
  }
  const ChannelPtr channel = Screen().CurrentChannel();
  if (!channel) return;
  // Held only past the return above, since without a channel no completion would follow to release
  // it.
  completions_.HoldWaitCursor();
  // The completion runs however the refresh ends, even one that could not start; the engine runs
  // until then.
  engine.RefreshChannel(channel, true, RefreshChannelCompletion(completions_),
                        SingleRefresh::Running);
}

void HeadlinesCommands::MoveToChannel(Direction direction) {
  const ChannelPtr shown = Screen().CurrentChannel();
  CategoryScreen& category = objects_.Category();
  // The menu provider passes the same setting, so an enabled item and the move it makes agree on
  // the neighbour.
  const bool fallback = Store().view.newChannelsOnly;
  ChannelPtr channel;
  if (shown) {
    channel = direction == Direction::Previous ? category.PreviousChannel(*shown, fallback)
                                               : category.NextChannel(*shown, fallback);
  }
  // Reached with no channel shown as well as at either end of the list.
  if (!channel) {
    window_.ShowScreen(ScreenId::Category);
    return;
  }
  // Reading or downloading the feed may take a while; the completion shows the arrow again.
  completions_.HoldWaitCursor();
  // A channel that is not ready yet gets its completion later, from the work started here. For one
  // that is ready nothing else would call it, so the next line runs it at once; either way the
  // wait ends in the same place.
  if (!ReadyToShow(channel, objects_, NeighbourChannelCompletion(completions_))) return;
  NeighbourChannelCompletion(completions_)(channel);
}

void HeadlinesCommands::ToggleNewHeadlinesOnly() {
  Store().view.newHeadlinesOnly = !Store().view.newHeadlinesOnly;
  objects_.Saving().Changed();
  // The filter decides which items are listed, so the channel is shown anew rather than reordered.
  // With no channel only the setting changes.
  if (const ChannelPtr channel = Screen().CurrentChannel()) Screen().ShowChannel(channel);
}

void HeadlinesCommands::SortTo(SortKind kind, SortDirection direction) {
  ViewSettings& view = Store().view;
  // Choosing the order already in use neither reorders nor asks for a save: Sort by Date while
  // sorted by date ascending arrives as ByDate with Ascending and stops here.
  if (kind == view.sortKind && direction == view.sortDirection) return;
  view.sortKind = kind;
  view.sortDirection = direction;
  objects_.Saving().Changed();
  Screen().Reorder();
}

void HeadlinesCommands::MarkAll(bool read) {
  const ChannelPtr channel = Screen().CurrentChannel();
  if (!channel) return;
  const WaitCursor wait;
  channel->MarkAllItems(read);
  objects_.Saving().Changed();
  // Under the filter the new marks change which rows belong in the list, so it is filled again;
  // otherwise the same rows stay and need only repainting.
  if (Store().view.newHeadlinesOnly) {
    Screen().ShowChannel(channel);
  } else {
    Screen().Redraw();
  }
  objects_.Category().UpdateChannel(*channel, Store().view.newChannelsOnly);
}

}  // namespace

MenuStates HeadlinesMenuStates(const ViewSettings& view, bool refreshRunning, bool channelBefore,
                               bool channelAfter) {
  MenuStates states = {
      EnabledState(kCommandPreviousChannel, channelBefore),
      EnabledState(kCommandNextChannel, channelAfter),
      RelabelledState(kCommandRefreshChannel,
                      ResourceString(refreshRunning ? StringId::StopRefreshChannelLabel
                                                    : StringId::RefreshChannelLabel)),
      CheckedState(kCommandNewHeadlinesOnly, view.newHeadlinesOnly),
  };
  for (const SortCommand& sort : kSortCommands) {
    // The keys exclude one another: with ByDate set, the three rows come out unchecked, checked,
    // unchecked.
    states.push_back(CheckedState(sort.command, view.sortKind == sort.kind));
  }
  // The stored direction survives while nothing is sorted, so it is not enough by itself: with
  // None and Ascending the item is unchecked as well as greyed.
  const bool sorted = view.sortKind != SortKind::None;
  MenuItemState ascending =
      CheckedState(kCommandSortAscending, sorted && view.sortDirection == SortDirection::Ascending);
  ascending.enabled = sorted;
  states.push_back(ascending);
  return states;
}

void AddHeadlinesCommands(const ScreenCommandContext& context) {
  AppObjects& objects = context.objects;
  HeadlinesScreen& screen = objects.Headlines();
  screen.SetSmartphone(context.platform.IsSmartphone);

  // The dispatcher and the list's side keys share the commands; the window owns both.
  const auto commands = std::make_shared<HeadlinesCommands>(context);
  // This helper is used only during this call, so it may hold the context by reference; the
  // handler it registers lives on and holds the shared commands by value.
  const auto add = [&context, commands](int id, std::function<void(HeadlinesCommands&)> run) {
    context.commands.Add(id, ScreenId::Headlines, [commands, run] { run(*commands); });
  };
  add(kCommandRefreshChannel, [](HeadlinesCommands& c) { c.RefreshOrStop(); });
  add(kCommandPreviousChannel, [](HeadlinesCommands& c) { c.MoveToChannel(Direction::Previous); });
  add(kCommandNextChannel, [](HeadlinesCommands& c) { c.MoveToChannel(Direction::Next); });
  add(kCommandNewHeadlinesOnly, [](HeadlinesCommands& c) { c.ToggleNewHeadlinesOnly(); });
  for (const SortCommand& sort : kSortCommands) {
    add(sort.command, [kind = sort.kind](HeadlinesCommands& c) { c.SortBy(kind); });
  }
  add(kCommandSortAscending, [](HeadlinesCommands& c) { c.ToggleAscending(); });
  add(kCommandMarkAllRead, [](HeadlinesCommands& c) { c.MarkAll(true); });
  add(kCommandMarkAllUnread, [](HeadlinesCommands& c) { c.MarkAll(false); });
  // The window is the connection's context object because the screen outlives it: the connection
  // has to end with the window, or a later key would reach commands that refer to a destroyed one.
  QObject::connect(&screen, &HeadlinesScreen::KeyPrev, &context.window,
                   [commands] { commands->MoveToChannel(Direction::Previous); });
  QObject::connect(&screen, &HeadlinesScreen::KeyNext, &context.window,
                   [commands] { commands->MoveToChannel(Direction::Next); });

  // These name the application's own objects, not locals, so the provider can capture them by
  // reference and still use them after this function returns.
  const ChannelStore& store = objects.Store();
  const CategoryScreen& category = objects.Category();
  const RefreshEngine& engine = objects.Engine();
  context.menuStates.Add(ScreenId::Headlines, [&store, &screen, &category, &engine] {
    // With no channel shown, both tests below stop at the null pointer before it is dereferenced,
    // and Previous and Next are greyed.
    const ChannelPtr shown = screen.CurrentChannel();
    const bool fallback = store.view.newChannelsOnly;
    return HeadlinesMenuStates(store.view, engine.Running(),
                               shown && category.PreviousChannel(*shown, fallback),
                               shown && category.NextChannel(*shown, fallback));
  });
}

}  // namespace tw
