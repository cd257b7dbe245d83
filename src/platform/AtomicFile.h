#pragma once

#include <filesystem>
#include <string_view>

namespace tw {

// Writes the bytes to a temporary file in the target's folder, flushes it to the disk and renames it
// over the target, so that a crash or a full disk leaves either the old file or the new one whole,
// never a mix. The folder must exist. A replaced file keeps its permissions; a new one gets
// `newFilePermissions`. False when any step fails; the target is then untouched.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::filesystem::perms newFilePermissions = std::filesystem::perms(0644));

}  // namespace tw
