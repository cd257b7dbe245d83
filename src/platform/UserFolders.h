#pragma once

// Where this user's settings and documents live, as the desktop's conventions place them.

#include <filesystem>
#include <optional>
#include <string>

namespace tw {

// The login name: $USER, else the name of the account running the program.
std::optional<std::string> LoginName();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; none when the home is unknown.
std::optional<std::filesystem::path> ConfigFolder();
// $XDG_DOCUMENTS_DIR when it is an absolute path, else ~/Documents; none when the home is unknown.
std::optional<std::filesystem::path> DocumentsFolder();

}  // namespace tw
