#include "PartFile.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "FileServices.h"
#include "FileWriteFaults.h"

namespace tw {

namespace fs = std::filesystem;

PartFile::PartFile(fs::path target)
    : target_(std::move(target)), part_(target_), folder_(FolderOf(target_)) {
  part_ += kPartFileSuffix;
}

std::uintmax_t PartFile::KeptSize() const {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(part_, error);
  return error ? 0 : size;
}

bool PartFile::Open(bool append) {
  file_.reset();
  if (!CreateFolderOfFile(part_)) return Failed();
  file_.reset(std::fopen(part_.c_str(), append ? "ab" : "wb"));
  return file_ != nullptr || Failed();
}

bool PartFile::Write(const char* data, std::size_t size) {
  if (file_ == nullptr) return false;
  // A full disk may take part of a block; the part file then ends with what did fit.
  const std::size_t fitted = AllowedWriteSize(part_, size);
  if (std::fwrite(data, 1, fitted, file_.get()) == fitted && fitted == size) return true;
  if (fitted < size) errno = ENOSPC;
  return Failed();
}

bool PartFile::Commit() {
  if (file_ == nullptr) return false;
  // Without the sync a crash soon after the rename can leave an empty target on some file
  // systems, which is worse than the old file. A full disk may first show here, when the last
  // buffered bytes go out.
  const bool flushed = std::fflush(file_.get()) == 0 && ::fsync(::fileno(file_.get())) == 0;
  if (!flushed) Failed();
  const bool closed = std::fclose(file_.release()) == 0;
  if (flushed && !closed) Failed();
  std::error_code error;
  if (flushed && closed) fs::rename(part_, target_, error);
  if (!flushed || !closed || error) {
    Discard();
    return false;
  }
  return true;
}

void PartFile::Keep() { file_.reset(); }

// Called right after the failing call, while errno still tells why; false.
bool PartFile::Failed() {
  outOfSpace_ = errno == ENOSPC || errno == EDQUOT;
  return false;
}

void PartFile::Discard() {
  file_.reset();
  std::error_code ignored;
  fs::remove(part_, ignored);
}

}  // namespace tw
