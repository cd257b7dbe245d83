#pragma once

// The menus, soft-key bars and command keys the program carries, read once from the tables
// embedded at build time (resources/menus.tsv, resources/menubars.tsv and resources/keys.tsv).
// Texts come from the string table where the tables name a string.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct MenuItem {
  enum class Kind { Command, Separator, Popup };
  Kind kind = Kind::Command;
  // 0 for separators and popups.
  int command = 0;
  // As the resource holds it: "&&" stands for one ampersand.
  std::u16string text;
  // The items of a popup; of the menu itself, item 0 is the left soft key and item 1 the right one.
  std::vector<MenuItem> items;
};

struct SoftKeyButton {
  int command = 0;
  std::u16string text;
  // Only a right button opens a popup: the Menu popup of the menu with the bar's number.
  bool opensPopup = false;
};

struct MenuBarResource {
  int number = 0;
  SoftKeyButton left;
  // None for a bar with a single button.
  std::optional<SoftKeyButton> right;
};

// A key of the keyboard and what it presses: a command, or a soft key of the window.
struct CommandKey {
  enum class Target { Command, LeftSoftKey, RightSoftKey };
  Target target = Target::Command;
  // 0 for a soft key.
  int command = 0;
  // As Qt writes a key sequence: "Ctrl+Shift+A", "F5".
  std::string keys;
};

class MenuResources {
public:
  // The tables the program carries; built on first use.
  static const MenuResources& Embedded();

  // Reads tables in the format of the embedded ones; lines that do not fit the format are skipped.
  MenuResources(std::string_view menuTable, std::string_view barTable,
                std::string_view keyTable = {});

  // None when there is no such menu or bar.
  const MenuItem* Menu(int number) const;
  const MenuBarResource* MenuBar(int number) const;
  // In the order of the table.
  const std::vector<CommandKey>& Keys() const { return keys_; }
  // The keys of one command, in the order of the table.
  std::vector<std::string> KeysOf(int command) const;

private:
  std::map<int, MenuItem> menus_;
  std::map<int, MenuBarResource> bars_;
  std::vector<CommandKey> keys_;
};

}  // namespace tw
