#include "HeadlinesCommands.h"

#include <functional>
#include <iterator>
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

constexpr int kSortCommands[] = {kCommandDoNotSort, kCommandSortByDate, kCommandSortByStatus};

enum class Direction { Previous, Next };

class HeadlinesCommands {
public:
  explicit HeadlinesCommands(const ScreenCommandContext& context)
      : window_(context.window), objects_(context.objects), completions_(window_, objects_) {}

  void RefreshOrStop();
  void MoveToChannel(Direction direction);
  void ToggleNewHeadlinesOnly();
  // The direction stays.
  void SortBy(int kind) { SortTo(kind, Store().SortAscending); }
  // The key stays.
  void ToggleAscending() { SortTo(Store().SortKind, Store().SortAscending == 1 ? 0 : 1); }
  void MarkAll(bool read);

private:
  ChannelStore& Store() { return objects_.Store(); }
  HeadlinesScreen& Screen() { return objects_.Headlines(); }
  void SortTo(int kind, int ascending);

  MainWindow& window_;
  AppObjects& objects_;
  ScreenCompletions completions_;
};

void HeadlinesCommands::RefreshOrStop() {
  if (Store().RefreshRunning) {
    Store().StopRefresh = true;
    return;
  }
  const ChannelPtr channel = Screen().CurrentChannel();
  if (!channel) return;
  Store().RefreshRunning = true;
  Store().StopRefresh = false;
  completions_.HoldWaitCursor();
  // The completion runs however the refresh ends, even one that could not start, and clears
  // both flags.
  objects_.Engine().RefreshChannel(channel, true, RefreshChannelCompletion(completions_, Store()));
}

void HeadlinesCommands::MoveToChannel(Direction direction) {
  const ChannelPtr shown = Screen().CurrentChannel();
  CategoryScreen& category = objects_.Category();
  const bool fallback = Store().NewChannelsOnly;
  ChannelPtr channel;
  if (shown) {
    channel = direction == Direction::Previous ? category.PreviousChannel(*shown, fallback)
                                               : category.NextChannel(*shown, fallback);
  }
  if (!channel) {
    window_.ShowScreen(ScreenId::Category);
    return;
  }
  // Reading or downloading the feed may take a while; the completion shows the arrow again.
  completions_.HoldWaitCursor();
  if (!ReadyToShow(channel, objects_, NeighbourChannelCompletion(completions_))) return;
  NeighbourChannelCompletion(completions_)(channel);
}

void HeadlinesCommands::ToggleNewHeadlinesOnly() {
  Store().NewHeadlinesOnly = !Store().NewHeadlinesOnly;
  if (const ChannelPtr channel = Screen().CurrentChannel()) Screen().ShowChannel(channel);
}

void HeadlinesCommands::SortTo(int kind, int ascending) {
  if (kind == Store().SortKind && ascending == Store().SortAscending) return;
  Store().SortKind = kind;
  Store().SortAscending = ascending;
  Screen().Reorder();
}

void HeadlinesCommands::MarkAll(bool read) {
  const ChannelPtr channel = Screen().CurrentChannel();
  if (!channel) return;
  const WaitCursor wait;
  {
    const auto lock = channel->LockItems();
    channel->MarkAllItems(read);
  }
  if (Store().NewHeadlinesOnly) {
    Screen().ShowChannel(channel);
  } else {
    Screen().Redraw();
  }
  objects_.Category().UpdateChannel(*channel, Store().NewChannelsOnly);
}

}  // namespace

MenuStates HeadlinesMenuStates(const ChannelStore& store, bool channelBefore, bool channelAfter) {
  MenuStates states = {
      EnabledState(kCommandPreviousChannel, channelBefore),
      EnabledState(kCommandNextChannel, channelAfter),
      RelabelledState(kCommandRefreshChannel,
                      ResourceString(store.RefreshRunning ? StringId::StopRefreshChannelLabel
                                                          : StringId::RefreshChannelLabel)),
      CheckedState(kCommandNewHeadlinesOnly, store.NewHeadlinesOnly),
  };
  for (int kind = 0; kind < static_cast<int>(std::size(kSortCommands)); ++kind) {
    states.push_back(CheckedState(kSortCommands[kind], store.SortKind == kind));
  }
  MenuItemState ascending =
      CheckedState(kCommandSortAscending, store.SortKind != 0 && store.SortAscending == 1);
  ascending.enabled = store.SortKind != 0;
  states.push_back(ascending);
  return states;
}

void AddHeadlinesCommands(const ScreenCommandContext& context) {
  AppObjects& objects = context.objects;
  HeadlinesScreen& screen = objects.Headlines();
  screen.SetSmartphone(context.platform.IsSmartphone);
  screen.ApplyViewOptions(objects.Store().Options());

  // The dispatcher and the list's side keys share the commands; the window owns both.
  const auto commands = std::make_shared<HeadlinesCommands>(context);
  const auto add = [&context, commands](int id, std::function<void(HeadlinesCommands&)> run) {
    context.commands.Add(id, ScreenId::Headlines, [commands, run] { run(*commands); });
  };
  add(kCommandRefreshChannel, [](HeadlinesCommands& c) { c.RefreshOrStop(); });
  add(kCommandPreviousChannel, [](HeadlinesCommands& c) { c.MoveToChannel(Direction::Previous); });
  add(kCommandNextChannel, [](HeadlinesCommands& c) { c.MoveToChannel(Direction::Next); });
  add(kCommandNewHeadlinesOnly, [](HeadlinesCommands& c) { c.ToggleNewHeadlinesOnly(); });
  for (int kind = 0; kind < static_cast<int>(std::size(kSortCommands)); ++kind) {
    add(kSortCommands[kind], [kind](HeadlinesCommands& c) { c.SortBy(kind); });
  }
  add(kCommandSortAscending, [](HeadlinesCommands& c) { c.ToggleAscending(); });
  add(kCommandMarkAllRead, [](HeadlinesCommands& c) { c.MarkAll(true); });
  add(kCommandMarkAllUnread, [](HeadlinesCommands& c) { c.MarkAll(false); });
  QObject::connect(&screen, &HeadlinesScreen::KeyPrev, &context.window,
                   [commands] { commands->MoveToChannel(Direction::Previous); });
  QObject::connect(&screen, &HeadlinesScreen::KeyNext, &context.window,
                   [commands] { commands->MoveToChannel(Direction::Next); });

  const ChannelStore& store = objects.Store();
  const CategoryScreen& category = objects.Category();
  context.menuStates.Add(ScreenId::Headlines, [&store, &screen, &category] {
    const ChannelPtr shown = screen.CurrentChannel();
    const bool fallback = store.NewChannelsOnly;
    return HeadlinesMenuStates(store, shown && category.PreviousChannel(*shown, fallback),
                               shown && category.NextChannel(*shown, fallback));
  });
}

}  // namespace tw
