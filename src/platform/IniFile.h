#pragma once

// A small settings file of "name=value" lines in UTF-8. Names are compared without regard to ASCII
// case. Values are written so that any text reads back exactly: "\" is doubled, line breaks become
// "\n" and "\r", and a value with blanks at either end is put in double quotes. Readers are lenient
// with files edited by hand: blanks around names and values are ignored, a backslash that starts
// no escape stands for itself, and lines starting with "#" or ";" are comments.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AtomicFile.h"

namespace tw {

class IniFile {
public:
  // None when the file cannot be read or holds a line that is not blank, a comment or name=value:
  // such a file is damaged or not ours, and none of it is trusted.
  static std::optional<IniFile> Load(const std::filesystem::path& path);
  // Replaces the file atomically; its folder must exist.
  bool Save(const std::filesystem::path& path, FileAccess access = FileAccess::Shared) const;

  std::optional<std::string> Value(std::string_view name) const;
  // The name must be a plain word: no "=", no line break, no blanks at its ends.
  void Set(std::string_view name, std::string_view value);

private:
  struct Entry {
    std::string name;
    std::string value;
  };
  std::vector<Entry> entries_;
};

}  // namespace tw
