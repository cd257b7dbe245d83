#include "FileServices.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "FileWriteFaults.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// What a full disk leaves of a copy: the target replaced by as much of the source as fitted.
bool CopyCut(const fs::path& source, const fs::path& target, std::uintmax_t fitted) {
  const std::optional<std::string> bytes = ReadWholeFile(source);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (bytes && out) {
    out.write(bytes->data(), static_cast<std::streamsize>(std::min(fitted, bytes->size())));
  }
  return false;
}

}  // namespace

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
  const std::uintmax_t size = fs::file_size(source, error);
  const std::uintmax_t fitted = error ? size : AllowedWriteSize(target, size);
  if (fitted < size) return CopyCut(source, target, fitted);
  return fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
}

}  // namespace tw
