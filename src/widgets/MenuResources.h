#pragma once

// The menus and soft-key bars the program carries by number, read once from the tables embedded at
// build time (resources/menus.tsv and resources/menubars.tsv). Texts come from the string table
// where the tables name a string.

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

class MenuResources {
public:
  // The tables the program carries; built on first use.
  static const MenuResources& Embedded();

  // Reads tables in the format of the embedded ones; lines that do not fit the format are skipped.
  MenuResources(std::string_view menuTable, std::string_view barTable);

  // None when there is no such menu or bar.
  const MenuItem* Menu(int number) const;
  const MenuBarResource* MenuBar(int number) const;

private:
  std::map<int, MenuItem> menus_;
  std::map<int, MenuBarResource> bars_;
};

}  // namespace tw
