/*
 * Binds one command on two screens to the same toggle, each screen bringing its own function that
 * finds the item. The finder runs anew whenever the command is carried out or its menu state is
 * asked for, so a changed selection is picked up. ItemRead turns what was found into a read flag
 * or nothing, and both the toggle and the menu go by that.
 */
#include "ReadMarkCommands.h"

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "CommandDispatcher.h"
#include "CommandIds.h"
#include "HeadlinesScreen.h"
#include "ItemScreen.h"
#include "Resources.h"
#include "SaveSchedule.h"

namespace tw {

namespace {

struct MarkedItem {
  ChannelPtr channel;
  ItemKey key;
};

std::optional<MarkedItem> SelectedHeadline(AppObjects& objects) {
  HeadlinesScreen& headlines = objects.Headlines();
  const std::optional<ItemKey> key = headlines.SelectedItem();
  if (!headlines.CurrentChannel() || !key) return std::nullopt;
  return MarkedItem{headlines.CurrentChannel(), *key};
}

std::optional<MarkedItem> ShownItem(AppObjects& objects) {
  ItemScreen& item = objects.Item();
  if (!item.CurrentChannel() || item.CurrentItem().position < 0) return std::nullopt;
  return MarkedItem{item.CurrentChannel(), item.CurrentItem()};
}

// None when there is no item or a refresh has taken it away.
std::optional<bool> ItemRead(const std::optional<MarkedItem>& marked) {
  const FeedItem* item = marked ? marked->channel->ItemOf(marked->key) : nullptr;
  if (!item) return std::nullopt;
  return item->read;
}

void TurnOver(AppObjects& objects, const std::optional<MarkedItem>& marked) {
  // Keeps the state from before the change all the way down: with New Headlines Only on, an unread
  // item passes true to UpdateItem and a read one false.
  const std::optional<bool> read = ItemRead(marked);
  // A mark that MarkItem turns down ends here, so no row is updated and no save is asked for.
  if (!read || !marked->channel->MarkItem(marked->key, !*read)) return;
  const ViewSettings& view = objects.Store().view;
  // Under New Headlines Only a headline read leaves the list, as one opened does.
  objects.Headlines().UpdateItem(marked->key, view.newHeadlinesOnly && !*read);
  objects.Category().UpdateChannel(*marked->channel, view.newChannelsOnly);
  objects.Saving().Changed();
}

}  // namespace

MenuStates ReadMarkMenuStates(std::optional<bool> itemRead) {
  // Without an item the label falls back to the one for marking as read.
  MenuItemState state = RelabelledState(
      kCommandMarkItem,
      ResourceString(itemRead.value_or(false) ? StringId::MarkItemUnread : StringId::MarkItemRead));
  state.enabled = itemRead.has_value();
  return {state};
}

void AddReadMarkCommands(const ScreenCommandContext& context) {
  AppObjects& objects = context.objects;
  using Finder = std::optional<MarkedItem> (*)(AppObjects&);
  const struct {
    ScreenId screen;
    Finder find;
  } kScreens[] = {{ScreenId::Headlines, &SelectedHeadline}, {ScreenId::Item, &ShownItem}};
  for (const auto& [screen, find] : kScreens) {
    // The finder is captured by value because kScreens is gone when the command runs, while
    // objects is a reference and must outlive the handlers.
    context.commands.Add(kCommandMarkItem, screen,
                         [&objects, find] { TurnOver(objects, find(objects)); });
    context.menuStates.Add(
        screen, [&objects, find] { return ReadMarkMenuStates(ItemRead(find(objects))); });
  }
}

}  // namespace tw
