#pragma once

// File and folder services on full paths. None of them throws or shows a message: a failure comes
// back as false or an absent result, and callers treat a missing file as absent content.

#include <filesystem>
#include <optional>
#include <string>

#include "Text.h"

namespace tw {

// True when the path is not empty and names an existing file or folder.
bool FileExists(const std::filesystem::path& path);
// The path without its last component; a path with no folder part is returned as it is.
std::filesystem::path FolderOf(const std::filesystem::path& path);
// Creates the folder and every missing folder above it. True when the folder exists afterwards;
// false for an empty path or when something in the way is not a folder.
bool CreateFolderPath(const std::filesystem::path& folder);
// Creates the folder that holds the file; true when there is none to create.
bool CreateFolderOfFile(const std::filesystem::path& file);
// The file's bytes; none when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
// The whole file decoded as UTF-8, whatever encoding the file itself declares; none when the file
// cannot be read or is empty.
OptionalText ReadTextFile(const std::filesystem::path& path);
bool DeleteFile(const std::filesystem::path& path);
// Replaces a file of the target's name.
bool CopyFile(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace tw
