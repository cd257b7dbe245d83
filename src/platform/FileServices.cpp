#include "FileServices.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace tw {

namespace fs = std::filesystem;

bool FileExists(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::exists(path, error);
}

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : path;
}

bool CreateFolderPath(const fs::path& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  fs::create_directories(folder, error);
  return fs::is_directory(folder, error);
}

bool CreateFolderOfFile(const fs::path& file) {
  return !file.has_parent_path() || CreateFolderPath(file.parent_path());
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  // A folder opens like a file on Linux and only fails at the first read.
  std::error_code error;
  if (fs::is_directory(path, error)) return std::nullopt;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The stream buffer reports a read error (a failing disk) by throwing.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

OptionalText ReadTextFile(const fs::path& path) {
  try {
    const auto bytes = ReadWholeFile(path);
    if (!bytes || bytes->empty()) return std::nullopt;
    return ToWide(*bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool DeleteFile(const fs::path& path) {
  // Removes files and links only, never a folder, even an empty one.
  std::error_code error;
  return !fs::is_directory(fs::symlink_status(path, error)) && fs::remove(path, error);
}

bool CopyFile(const fs::path& source, const fs::path& target) {
  std::error_code error;
  return fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
}

}  // namespace tw
