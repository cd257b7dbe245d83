#pragma once

// Asks the user for a file to open anywhere on the machine: the desktop's own file chooser in the
// program, a stand-in in tests, which must never wait on a native dialog.

#include <filesystem>
#include <functional>
#include <optional>

class QWidget;

namespace tw {

// None when the user chose nothing.
using FileChooser = std::function<std::optional<std::filesystem::path>(QWidget* parent)>;

// The desktop's chooser, offering OPML and XML files first.
FileChooser DesktopOpmlChooser();

}  // namespace tw
