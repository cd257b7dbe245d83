#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "FileWriteFaults.h"

namespace tw {

namespace {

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

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         FileAccess access) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "." + string in optimised builds.
  std::string name = ".";
  name += target.filename().string();
  name += ".XXXXXX";
  std::string temporary = (folder / name).string();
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
