#pragma once

// The six options live in their own file, $XDG_CONFIG_HOME/Quorvane/Tidewire/Options.ini, read at
// start-up and written when the program ends, with the window's size and place once there is one.
// Any nonzero flag is written as 1; the text size and every number read are kept as they stand,
// whatever their range.

#include <filesystem>
#include <optional>

#include "AppOptions.h"
#include "Volumes.h"

namespace tw {

// None when the user's home is unknown.
std::optional<std::filesystem::path> OptionsFilePath();

// True after reading the file: each value that reads as its type replaces the field, the others
// keep theirs, and a damaged or unreadable file leaves every field as it was. False when there is
// no file yet (the first start): the storage volume then becomes the first card, when there is one.
bool ReadOptions(AppOptions& options, const Volumes& volumes);
// Replaces the file atomically with all six values (and the window's, when known), creating its
// folder; false when it cannot be written.
bool WriteOptions(const AppOptions& options);

}  // namespace tw
