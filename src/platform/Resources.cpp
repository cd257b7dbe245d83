/*
 * Looks up texts by number in a table compiled into the program, and hands out the bundled
 * catalog. The first lookup parses the whole table into a map that later lookups share, while the
 * catalog is converted afresh on each request.
 */
#include "Resources.h"

#include <cstddef>
#include <string>
#include <unordered_map>

#include "Text.h"

// The bytes are read by the size given beside them, so neither array needs a terminating zero.
extern const unsigned char twStringTable[];
extern const std::size_t twStringTableSize;
extern const unsigned char twCatalog[];
extern const std::size_t twCatalogSize;

namespace tw {

namespace {

// The table is one "number<TAB>Name<TAB>text" a line; "\n", "\t" and "\\" in a text stand for
// themselves. The names are the code's, as the StringId enum that the build makes of them.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
  }
  return out;
}

std::unordered_map<int, std::u16string> LoadStringTable() {
  std::unordered_map<int, std::u16string> table;
  const std::string_view all(reinterpret_cast<const char*>(twStringTable), twStringTableSize);
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = all.substr(start, end - start);
    start = end + 1;
    // In a line without tabs nameTab is npos, and npos + 1 wraps to 0; the second search then
    // finds nothing either, so the line is skipped.
    const std::size_t nameTab = line.find('\t');
    const std::size_t textTab = line.find('\t', nameTab + 1);
    if (line.empty() || line[0] == '#' || textTab == std::string_view::npos) continue;
    // A number that occurs twice keeps its last text.
    table[std::stoi(std::string(line.substr(0, nameTab)))] =
        ToWide(Unescape(line.substr(textTab + 1)));
  }
  return table;
}

}  // namespace

std::u16string ResourceString(int id) {
  static const std::unordered_map<int, std::u16string> table = LoadStringTable();
  const auto found = table.find(id);
  return found == table.end() ? std::u16string() : found->second;
}

std::u16string ResourceString(StringId id) { return ResourceString(static_cast<int>(id)); }

std::u16string ResourceString(StringId id, std::u16string_view value) {
  std::u16string text = ResourceString(id);
  // The value goes in after the search, so a "%s" inside it stays as it is.
  if (const auto at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, value);
  return text;
}

OptionalText ReadResourceText(int type, int number) {
  constexpr int kCatalogType = 121;
  constexpr int kCatalogNumber = 1017;
  if (type != kCatalogType || number != kCatalogNumber) return std::nullopt;
  return ToWide(std::string_view(reinterpret_cast<const char*>(twCatalog), twCatalogSize));
}

}  // namespace tw
