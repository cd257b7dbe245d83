#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "FileWriteFaults.h"

namespace tw {

namespace {

// What mkostemp replaces with random letters and digits.
constexpr std::string_view kRandomPart = ".XXXXXX";

bool WriteAll(int fd, std::string_view bytes, const std::filesystem::path& target) {
  while (!bytes.empty()) {
    const std::size_t allowed = AllowedWriteSize(target, bytes.size());
    if (allowed == 0) {
      errno = ENOSPC;
      return false;
    }
    const ssize_t written = ::write(fd, bytes.data(), allowed);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The rename is only durable once the folder's entry is on the disk too.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// mkostemp creates 0600, which must not silently narrow who may read a shared file.
mode_t ModeFor(const std::filesystem::path& target, FileAccess access) {
  if (access == FileAccess::UserOnly) return S_IRUSR | S_IWUSR;
  struct stat existing {};
  return ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
}

}  // namespace

std::string TemporaryFilePattern(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "." + string in optimised builds.
  std::string name = ".";
  name += target.filename().string();
  name += kRandomPart;
  return (folder / name).string();
}

std::optional<std::string_view> TemporaryFileTarget(std::string_view fileName) {
  // A dot, at least one character of the target's name, and the random part.
  if (fileName.size() < kRandomPart.size() + 2 || fileName.front() != '.') return std::nullopt;
  const std::size_t dot = fileName.size() - kRandomPart.size();
  const std::string_view random = fileName.substr(dot + 1);
  const bool isRandom =
      fileName[dot] == '.' && std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      });
  if (!isRandom) return std::nullopt;
  return fileName.substr(1, dot - 1);
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         FileAccess access) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string temporary = TemporaryFilePattern(target);
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  ::fchmod(fd, ModeFor(target, access));
  const bool written = WriteAll(fd, bytes, target) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace tw
