#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// Who may read a saved file.
enum class FileAccess {
  // A new file is rw-r--r--; a replaced one keeps its permissions, which the user may have chosen.
  Shared,
  // rw------- for the user alone, also when the file it replaces allowed more: for files that
  // hold the user's subscriptions, passwords and keys.
  UserOnly,
};

// Writes the bytes to a temporary file in the target's folder, flushes it to the disk and renames
// it over the target, so that a crash or a full disk leaves either the old file or the new one
// whole, never a mix. The folder must exist. False when any step fails; the target is then
// untouched.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         FileAccess access = FileAccess::Shared);

// A save writes to a temporary file of its own in the target's folder: a dot, the target's name,
// a dot and six random letters or digits. This is that name's pattern, for mkostemp.
std::string TemporaryFilePattern(const std::filesystem::path& target);
// The name of the target whose temporary file this name is; none for any other name.
std::optional<std::string_view> TemporaryFileTarget(std::string_view fileName);

}  // namespace tw
