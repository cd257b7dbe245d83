/*
 * Computes how a screen's menu items should look and puts the result on a Qt popup. StatesFor runs
 * the screen's sources in the order they were added and joins their answers into one list.
 * ApplyMenuStates then walks the popup, finds each action's state by the command number in its
 * data, and passes it to Apply. Lookup starts at the end of the list, so the last state for a
 * command wins whole: its fields are not merged with those of earlier ones.
 */
#include "MenuStateUpdater.h"

#include <QAction>
#include <QMenu>

namespace tw {

namespace {

constexpr qsizetype kLongestText = 519;

// Everything but the text is set anew from the state, so a state without a check mark also takes
// away one the item had. A label stays as last set until another state brings a text.
void Apply(QMenu& popup, QAction& action, const MenuItemState& state) {
  if (state.removed) {
    popup.removeAction(&action);
    // removeAction only detaches the action. Deletion waits for the event loop, so pointers in the
    // caller's copied list stay valid during the walk.
    action.deleteLater();
    return;
  }
  action.setVisible(!state.hidden);
  action.setEnabled(state.enabled);
  if (state.text) action.setText(QString::fromStdU16String(*state.text).left(kLongestText));
  action.setCheckable(state.checked.has_value());
  action.setChecked(state.checked.value_or(false));
}

}  // namespace

MenuItemState EnabledState(int command, bool enabled) {
  MenuItemState state;
  state.command = command;
  state.enabled = enabled;
  return state;
}

MenuItemState CheckedState(int command, bool checked) {
  MenuItemState state;
  state.command = command;
  state.checked = checked;
  return state;
}

MenuItemState RelabelledState(int command, std::u16string text) {
  MenuItemState state;
  state.command = command;
  state.text = std::move(text);
  return state;
}

MenuItemState RemovedState(int command) {
  MenuItemState state;
  state.command = command;
  state.removed = true;
  return state;
}

MenuItemState HiddenState(int command) {
  MenuItemState state;
  state.command = command;
  state.hidden = true;
  return state;
}

const MenuItemState* FindMenuState(const MenuStates& states, int command) {
  for (auto state = states.rbegin(); state != states.rend(); ++state) {
    if (state->command == command) return &*state;
  }
  return nullptr;
}

void ApplyMenuStates(QMenu& popup, const MenuStates& states) {
  // A copy: removing an item changes the popup's list.
  const QList<QAction*> actions = popup.actions();
  for (QAction* action : actions) {
    // An item that opens a popup is never matched itself; only the items inside it are.
    if (QMenu* inner = action->menu()) {
      ApplyMenuStates(*inner, states);
    } else if (const MenuItemState* state = FindMenuState(states, action->data().toInt())) {
      Apply(popup, *action, *state);
    }
  }
}

void MenuStateUpdater::Add(ScreenId screen, Source source) {
  sources_.push_back({screen, std::move(source)});
}

MenuStates MenuStateUpdater::StatesFor(ScreenId screen) const {
  MenuStates states;
  for (const Entry& entry : sources_) {
    // Calling an empty std::function would throw.
    if (entry.screen != screen || !entry.source) continue;
    MenuStates more = entry.source();
    states.insert(states.end(), more.begin(), more.end());
  }
  return states;
}

void MenuStateUpdater::Update(QMenu& popup, ScreenId screen) const {
  ApplyMenuStates(popup, StatesFor(screen));
}

}  // namespace tw
