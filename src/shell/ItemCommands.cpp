#include "ItemCommands.h"

#include <memory>
#include <optional>

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "CommandDispatcher.h"
#include "CommandIds.h"
#include "HandOver.h"
#include "HeadlinesScreen.h"
#include "ItemScreen.h"
#include "MainWindow.h"
#include "OpenLink.h"
#include "StoryScreen.h"
#include "WaitCursor.h"

namespace tw {

namespace {

enum class Direction { Previous, Next };

enum class Reading { Gone, WasRead, WasUnread };

// An item a refresh has taken away is left alone.
Reading MarkRead(Channel& channel, const ItemKey& key) {
  if (!channel.ItemOf(key)) return Reading::Gone;
  return channel.MarkItem(key, true) ? Reading::WasUnread : Reading::WasRead;
}

class ItemCommands {
public:
  ItemCommands(const ScreenCommandContext& context, UrlOpener& links)
      : context_(context), window_(context.window), objects_(context.objects), links_(links) {}

  void OpenItem(const ChannelPtr& channel, const ItemKey& item);
  void MoveToNews(Direction direction);
  void MoveToNextUnread();
  void ReadStoryOffline();
  void MoveToStory(Direction direction);
  void ReadStoryOnline();
  void FollowLink(const QString& address);

  // The headline list's neighbour of the item screen's item; none at the ends of the list and
  // without an item.
  std::optional<ItemKey> Neighbour(Direction direction) const;
  // The first unread item after the item screen's in the headline list; none without one.
  std::optional<ItemKey> NextUnread() const;

private:
  ChannelStore& Store() const { return objects_.Store(); }
  ItemScreen& Item() const { return objects_.Item(); }
  bool ShowsItem() const { return Item().CurrentChannel() && Item().CurrentItem().position >= 0; }
  // The item marked read and shown on the item screen; nothing for an item that has gone.
  Reading ShowRead(const ChannelPtr& channel, const ItemKey& item);
  // False, showing nothing, when the item has gone from the item screen's channel.
  bool ShowNeighbour(const ItemKey& item);
  void UpdateRows(const ChannelPtr& channel, const ItemKey& item, Reading reading);

  ScreenCommandContext context_;
  MainWindow& window_;
  AppObjects& objects_;
  UrlOpener& links_;
};

// The screen is shown first, so that the page is laid out for the view as the user sees it.
void ItemCommands::OpenItem(const ChannelPtr& channel, const ItemKey& item) {
  if (!channel || !channel->ItemOf(item)) return;
  const WaitCursor wait;
  window_.ShowScreen(ScreenId::Item);
  UpdateRows(channel, item, ShowRead(channel, item));
}

void ItemCommands::MoveToNews(Direction direction) {
  if (!ShowsItem()) return;
  const std::optional<ItemKey> item = Neighbour(direction);
  if (!item || !ShowNeighbour(*item)) window_.ShowScreen(ScreenId::Headlines);
}

// At the last unread item the page stays where it is.
void ItemCommands::MoveToNextUnread() {
  if (const std::optional<ItemKey> item = NextUnread()) ShowNeighbour(*item);
}

bool ItemCommands::ShowNeighbour(const ItemKey& item) {
  const WaitCursor wait;
  const ChannelPtr channel = Item().CurrentChannel();
  const Reading reading = ShowRead(channel, item);
  // The list's neighbour is not this channel's any more: the list has moved on.
  if (reading == Reading::Gone) return false;
  UpdateRows(channel, item, reading);
  objects_.Headlines().SelectItem(item);
  return true;
}

void ItemCommands::ReadStoryOffline() {
  if (!ShowsItem()) return;
  const WaitCursor wait;
  window_.ShowScreen(ScreenId::Story);
  objects_.Story().ShowStory(Item().CurrentChannel(), Item().CurrentItem());
}

void ItemCommands::MoveToStory(Direction direction) {
  if (!ShowsItem()) return;
  if (!Neighbour(direction)) {
    window_.ShowScreen(ScreenId::Headlines);
    return;
  }
  const WaitCursor wait;
  MoveToNews(direction);
  ReadStoryOffline();
}

void ItemCommands::ReadStoryOnline() {
  if (!ShowsItem()) return;
  const FeedItem* item = Item().CurrentChannel()->ItemOf(Item().CurrentItem());
  if (item) FollowLink(QString::fromStdU16String(item->link.value_or(u"")));
}

// Addresses that may not leave the program are not followed, and nothing is said of them.
void ItemCommands::FollowLink(const QString& address) {
  if (const auto target = LinkTarget(address)) {
    HandOver(*target, target->toDisplayString(), links_, context_);
  }
}

std::optional<ItemKey> ItemCommands::Neighbour(Direction direction) const {
  if (!ShowsItem()) return std::nullopt;
  const HeadlinesScreen& headlines = objects_.Headlines();
  const bool fallback = Store().view.newHeadlinesOnly;
  return direction == Direction::Previous ? headlines.PreviousItem(Item().CurrentItem(), fallback)
                                          : headlines.NextItem(Item().CurrentItem(), fallback);
}

std::optional<ItemKey> ItemCommands::NextUnread() const {
  if (!ShowsItem()) return std::nullopt;
  const Channel& channel = *Item().CurrentChannel();
  const HeadlinesScreen& headlines = objects_.Headlines();
  std::optional<ItemKey> item =
      headlines.NextItem(Item().CurrentItem(), Store().view.newHeadlinesOnly);
  for (; item; item = headlines.NextItem(*item, false)) {
    const FeedItem* shown = channel.ItemOf(*item);
    if (shown && !shown->read) return item;
  }
  return std::nullopt;
}

Reading ItemCommands::ShowRead(const ChannelPtr& channel, const ItemKey& item) {
  const Reading reading = MarkRead(*channel, item);
  if (reading != Reading::Gone) Item().ShowItem(channel, item);
  return reading;
}

// An item read for the first time leaves its headline row (under New Headlines Only) or shows as
// read there, and its channel's counts change on the category screen; the mark is saved soon.
void ItemCommands::UpdateRows(const ChannelPtr& channel, const ItemKey& item, Reading reading) {
  if (reading != Reading::WasUnread) return;
  objects_.Saving().Changed();
  objects_.Headlines().UpdateItem(item, Store().view.newHeadlinesOnly);
  objects_.Category().UpdateChannel(*channel, Store().view.newChannelsOnly);
}

}  // namespace

MenuStates ItemMenuStates(bool itemBefore, bool itemAfter, bool storiesStored) {
  MenuStates states = {EnabledState(kCommandPreviousNews, itemBefore),
                       EnabledState(kCommandNextNews, itemAfter)};
  if (!storiesStored) states.push_back(RemovedState(kCommandReadStoryOffline));
  return states;
}

MenuStates StoryMenuStates(bool itemBefore, bool itemAfter) {
  return {EnabledState(kCommandPreviousStory, itemBefore),
          EnabledState(kCommandNextStory, itemAfter)};
}

void AddItemCommands(const ScreenCommandContext& context, UrlOpener& links) {
  AppObjects& objects = context.objects;
  ItemScreen& item = objects.Item();
  StoryScreen& story = objects.Story();

  // The dispatcher and the screens' signals share the commands; the window owns them all.
  const auto commands = std::make_shared<ItemCommands>(context, links);
  CommandDispatcher& dispatcher = context.commands;
  dispatcher.Add(kCommandPreviousNews, ScreenId::Item,
                 [commands] { commands->MoveToNews(Direction::Previous); });
  dispatcher.Add(kCommandNextNews, ScreenId::Item,
                 [commands] { commands->MoveToNews(Direction::Next); });
  dispatcher.Add(kCommandNextUnread, ScreenId::Item, [commands] { commands->MoveToNextUnread(); });
  dispatcher.Add(kCommandReadStoryOffline, ScreenId::Item,
                 [commands] { commands->ReadStoryOffline(); });
  dispatcher.Add(kCommandPreviousStory, ScreenId::Story,
                 [commands] { commands->MoveToStory(Direction::Previous); });
  dispatcher.Add(kCommandNextStory, ScreenId::Story,
                 [commands] { commands->MoveToStory(Direction::Next); });
  for (const ScreenId screen : {ScreenId::Item, ScreenId::Story}) {
    dispatcher.Add(kCommandReadStoryOnline, screen, [commands] { commands->ReadStoryOnline(); });
  }

  MainWindow* window = &context.window;
  QObject::connect(&objects.Headlines(), &HeadlinesScreen::OpenItemRequested, window,
                   [commands](const ChannelPtr& channel, const ItemKey& shown) {
                     commands->OpenItem(channel, shown);
                   });
  QObject::connect(&item, &ItemScreen::KeyPrev, window,
                   [commands] { commands->MoveToNews(Direction::Previous); });
  QObject::connect(&item, &ItemScreen::KeyNext, window,
                   [commands] { commands->MoveToNews(Direction::Next); });
  QObject::connect(&story, &StoryScreen::KeyPrev, window,
                   [commands] { commands->MoveToStory(Direction::Previous); });
  QObject::connect(&story, &StoryScreen::KeyNext, window,
                   [commands] { commands->MoveToStory(Direction::Next); });
  QObject::connect(&item, &ItemScreen::LinkClicked, window,
                   [commands](const QString& address) { commands->FollowLink(address); });
  QObject::connect(&story, &StoryScreen::LinkClicked, window,
                   [commands](const QString& address) { commands->FollowLink(address); });

  context.menuStates.Add(ScreenId::Item, [commands, &item] {
    const ChannelPtr& channel = item.CurrentChannel();
    MenuStates states = ItemMenuStates(commands->Neighbour(Direction::Previous).has_value(),
                                       commands->Neighbour(Direction::Next).has_value(),
                                       channel && channel->dwnldStories);
    states.push_back(EnabledState(kCommandNextUnread, commands->NextUnread().has_value()));
    return states;
  });
  context.menuStates.Add(ScreenId::Story, [commands] {
    return StoryMenuStates(commands->Neighbour(Direction::Previous).has_value(),
                           commands->Neighbour(Direction::Next).has_value());
  });
}

}  // namespace tw
