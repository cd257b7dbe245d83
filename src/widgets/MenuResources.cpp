/*
 * Turns tab-separated text tables into menu trees, soft-key bars and a list of command keys. Each
 * table is cut into lines and each line into fields, and small parsers return an optional value,
 * so that a line they cannot read is passed over. The constructor does all the reading; the
 * lookups then search the finished containers. Menu and MenuBar return pointers into those
 * containers, valid as long as the object lives.
 */
#include "MenuResources.h"

#include <charconv>
#include <cstddef>

#include "Resources.h"
#include "Text.h"

extern const unsigned char twMenuTable[];
extern const std::size_t twMenuTableSize;
extern const unsigned char twMenuBarTable[];
extern const std::size_t twMenuBarTableSize;
extern const unsigned char twKeyTable[];
extern const std::size_t twKeyTableSize;

namespace tw {

namespace {

// The parts are views into `text`, which must outlive them. Because the loop also runs at start ==
// size, "a\t" split at the tab gives "a" and an empty part, and an empty text gives one empty
// part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The lines that carry data: neither empty nor comments.
std::vector<std::vector<std::string_view>> Records(std::string_view table) {
  std::vector<std::vector<std::string_view>> records;
  for (std::string_view line : Split(table, '\n')) {
    // Tables with CR LF line ends read the same; a line holding just the CR becomes empty and is
    // skipped.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    records.push_back(Split(line, '\t'));
  }
  return records;
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so "12x" would pass as 12 without
  // the check that it reached the end.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::u16string StringText(std::string_view number) {
  const auto id = Number(number);
  return id ? ResourceString(*id) : std::u16string();
}

// An empty field gives a command the string with the command's own number, "#12" gives string 12,
// and other text is taken literally.
std::u16string ItemText(const MenuItem& item, std::string_view text) {
  if (text.empty())
    return item.kind == MenuItem::Kind::Command ? ResourceString(item.command) : u"";
  if (text.front() == '#') return StringText(text.substr(1));
  return ToWide(text);
}

std::optional<MenuItem> ParseItem(std::string_view command, std::string_view text) {
  MenuItem item;
  if (command == "-") {
    item.kind = MenuItem::Kind::Separator;
  } else if (command == ">") {
    item.kind = MenuItem::Kind::Popup;
  } else if (const auto id = Number(command)) {
    item.command = *id;
  } else {
    return std::nullopt;
  }
  // Kind and command must be set by now, since ItemText reads them when the field is empty.
  item.text = ItemText(item, text);
  return item;
}

std::optional<SoftKeyButton> ParseButton(std::string_view command, std::string_view text) {
  const auto id = Number(command);
  if (!id) return std::nullopt;
  // The text is a bare string number without "#"; if it is not a number, the button stays but has
  // no text.
  return SoftKeyButton{*id, StringText(text), false};
}

std::optional<CommandKey> ParseKey(std::string_view target, std::string_view keys) {
  if (keys.empty()) return std::nullopt;
  CommandKey key;
  key.keys = std::string(keys);
  if (target == "left") {
    key.target = CommandKey::Target::LeftSoftKey;
  } else if (target == "right") {
    key.target = CommandKey::Target::RightSoftKey;
  } else if (const auto id = Number(target)) {
    key.command = *id;
  } else {
    return std::nullopt;
  }
  return key;
}

std::string_view Embedded(const unsigned char* bytes, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace

const MenuResources& MenuResources::Embedded() {
  // Inside this member the plain name would find the member itself, hence tw::Embedded for the
  // helper.
  static const MenuResources resources(tw::Embedded(twMenuTable, twMenuTableSize),
                                       tw::Embedded(twMenuBarTable, twMenuBarTableSize),
                                       tw::Embedded(twKeyTable, twKeyTableSize));
  return resources;
}

MenuResources::MenuResources(std::string_view menuTable, std::string_view barTable,
                             std::string_view keyTable) {
  // The popups open at each level of the menu being read; path[0] is the menu itself. Appending to
  // a level first drops the deeper levels, so no pointer into a growing list is kept.
  int menuNumber = 0;
  std::vector<MenuItem*> path;
  for (const auto& fields : Records(menuTable)) {
    const auto number = fields.size() >= 3 ? Number(fields[0]) : std::nullopt;
    const auto level = number ? Number(fields[1]) : std::nullopt;
    const auto item =
        level ? ParseItem(fields[2], fields.size() > 3 ? fields[3] : "") : std::nullopt;
    if (!item) continue;
    // The test for an empty path lets a menu numbered 0 start, as menuNumber is 0 already. A
    // number that returns later in the table goes on filling the same menu from its top level.
    if (path.empty() || *number != menuNumber) {
      menuNumber = *number;
      MenuItem& menu = menus_[menuNumber];
      menu.kind = MenuItem::Kind::Popup;
      path = {&menu};
    }
    if (*level < 0 || static_cast<std::size_t>(*level) >= path.size()) continue;
    // After a popup at level 0 the path holds two entries: a level 1 line goes into that popup,
    // and the next level 0 line cuts the path back to the menu.
    path.resize(*level + 1);
    MenuItem& added = path.back()->items.emplace_back(*item);
    if (added.kind == MenuItem::Kind::Popup) path.push_back(&added);
  }

  for (const auto& fields : Records(barTable)) {
    const auto number = fields.size() >= 3 ? Number(fields[0]) : std::nullopt;
    auto left = number ? ParseButton(fields[1], fields[2]) : std::nullopt;
    if (!left) continue;
    MenuBarResource bar{*number, *left, std::nullopt};
    if (fields.size() >= 5) {
      bar.right = ParseButton(fields[3], fields[4]);
      if (bar.right) bar.right->opensPopup = fields.size() >= 6 && fields[5] == "popup";
    }
    // A later line with the same number replaces the earlier bar.
    bars_[bar.number] = bar;
  }

  for (const auto& fields : Records(keyTable)) {
    if (fields.size() < 2) continue;
    if (auto key = ParseKey(fields[0], fields[1])) keys_.push_back(std::move(*key));
  }
}

const MenuItem* MenuResources::Menu(int number) const {
  const auto found = menus_.find(number);
  return found == menus_.end() ? nullptr : &found->second;
}

const MenuBarResource* MenuResources::MenuBar(int number) const {
  const auto found = bars_.find(number);
  return found == bars_.end() ? nullptr : &found->second;
}

std::vector<std::string> MenuResources::KeysOf(int command) const {
  std::vector<std::string> keys;
  for (const CommandKey& key : keys_) {
    // Soft keys have command 0, so without the target check KeysOf(0) would return their keys.
    if (key.target == CommandKey::Target::Command && key.command == command)
      keys.push_back(key.keys);
  }
  return keys;
}

}  // namespace tw
