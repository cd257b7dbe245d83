/*
 * Turns settings text into an ordered list of name and value pairs and back. Loading cuts the
 * bytes into lines, trims each one and hands its unescaped value to the same Set that callers use,
 * so repeated names are settled there. Saving walks the list in order and escapes each value
 * before the whole text goes to the atomic writer. Comments and blank lines are not kept, so
 * loading and then saving drops them.
 */
#include "IniFile.h"

#include <algorithm>

#include "AtomicFile.h"
#include "FileServices.h"

namespace tw {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Escape(std::string_view value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  // Load trims the value, so outer blanks survive only inside quotes. A value starting with a
  // quote needs the extra pair too, since Unescape strips one: "a" is written as ""a"" and reads
  // back as "a".
  const bool blankAtEnd =
      !value.empty() && (kBlanks.find(value.front()) != std::string_view::npos ||
                         kBlanks.find(value.back()) != std::string_view::npos);
  const bool startsWithQuote = !value.empty() && value.front() == '"';
  return blankAtEnd || startsWithQuote ? '"' + out + '"' : out;
}

std::string Unescape(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A final backslash has no partner and is copied as it stands.
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '\\' && (next == '\\' || next == 'n' || next == 'r')) {
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::optional<IniFile> IniFile::Load(const std::filesystem::path& path) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  IniFile file;
  std::string_view rest = *bytes;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    // Only the first equals sign splits, so a=b=c gives a the value b=c.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty())
      return std::nullopt;
    file.Set(Trim(line.substr(0, equals)), Unescape(Trim(line.substr(equals + 1))));
  }
  return file;
}

bool IniFile::Save(const std::filesystem::path& path, FileAccess access) const {
  std::string text;
  for (const Entry& entry : entries_) text += entry.name + '=' + Escape(entry.value) + '\n';
  return WriteFileAtomically(path, text, access);
}

std::optional<std::string> IniFile::Value(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (SameName(entry.name, name)) return entry.value;
  }
  return std::nullopt;
}

// A name already present keeps its place and spelling and takes the new value, so the last of
// several duplicate lines wins.
void IniFile::Set(std::string_view name, std::string_view value) {
  for (Entry& entry : entries_) {
    if (SameName(entry.name, name)) {
      entry.value = value;
      return;
    }
  }
  entries_.push_back({std::string(name), std::string(value)});
}

}  // namespace tw
