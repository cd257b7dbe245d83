/*
 * Turns choices in the View popup into changes of the store's view settings, and derives the
 * popup's rows back from those settings. Each handler writes one setting, then refills the list
 * and asks for a save. The menu states are worked out afresh from the store whenever they are
 * asked for.
 */
#include "CategoryViewCommands.h"

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "CommandDispatcher.h"
#include "CommandIds.h"
#include "SaveSchedule.h"

namespace tw {

namespace {

// The screen's list follows the view at once; the channels file keeps it.
void ShowAnew(AppObjects& objects) {
  ChannelStore& store = objects.Store();
  objects.Category().Fill(store, store.view.newChannelsOnly);
  objects.Saving().Changed();
}

}  // namespace

MenuStates CategoryViewMenuStates(const ChannelStore& store) {
  const ViewSettings& view = store.view;
  MenuStates states = {CheckedState(kCommandNewChannelsOnly, view.newChannelsOnly),
                       CheckedState(kCommandAllCategories, view.categoryFilter == -1)};
  for (int index = 0; index < kCategoryCommands; ++index) {
    const int command = kCommandFirstCategory + index;
    // A category's position in the store is its command's offset: with three categories, indexes 0
    // to 2 get rows and index 3 upward is hidden. The test also keeps the lookup below in range.
    if (static_cast<std::size_t>(index) >= store.categories.size()) {
      states.push_back(HiddenState(command));
      continue;
    }
    MenuItemState state =
        RelabelledState(command, store.categories[index]->Name().value_or(std::u16string()));
    state.checked = view.categoryFilter == index;
    states.push_back(std::move(state));
  }
  return states;
}

void AddCategoryViewCommands(const ScreenCommandContext& context) {
  AppObjects& objects = context.objects;
  CommandDispatcher& commands = context.commands;
  commands.Add(kCommandNewChannelsOnly, ScreenId::Category, [&objects] {
    objects.Store().view.newChannelsOnly = !objects.Store().view.newChannelsOnly;
    ShowAnew(objects);
  });
  // Starting at -1 lets All Categories share the loop, as -1 is the filter value for it. Each
  // handler keeps its own copy of the index.
  for (int index = -1; index < kCategoryCommands; ++index) {
    const int command = index < 0 ? kCommandAllCategories : kCommandFirstCategory + index;
    commands.Add(command, ScreenId::Category, [&objects, index] {
      objects.Store().view.categoryFilter = index;
      ShowAnew(objects);
    });
  }
  const ChannelStore& store = objects.Store();
  context.menuStates.Add(ScreenId::Category, [&store] { return CategoryViewMenuStates(store); });
}

}  // namespace tw
