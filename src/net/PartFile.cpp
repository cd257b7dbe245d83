#include "PartFile.h"

#include <unistd.h>

#include <system_error>
#include <utility>

#include "FileServices.h"
#include "FileWriteFaults.h"

namespace tw {

namespace fs = std::filesystem;

PartFile::PartFile(fs::path target) : target_(std::move(target)), part_(target_) {
  part_ += kPartFileSuffix;
}

std::uintmax_t PartFile::KeptSize() const {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(part_, error);
  return error ? 0 : size;
}

bool PartFile::Open(bool append) {
  file_.reset();
  if (!CreateFolderOfFile(part_)) return false;
  file_.reset(std::fopen(part_.c_str(), append ? "ab" : "wb"));
  return file_ != nullptr;
}

bool PartFile::Write(const char* data, std::size_t size) {
  if (file_ == nullptr) return false;
  // A full disk may take part of a block; the part file then ends with what did fit.
  const std::size_t fitted = AllowedWriteSize(part_, size);
  return std::fwrite(data, 1, fitted, file_.get()) == fitted && fitted == size;
}

bool PartFile::Commit() {
  if (file_ == nullptr) return false;
  // Without the sync a crash soon after the rename can leave an empty target on some file
  // systems, which is worse than the old file.
  const bool flushed = std::fflush(file_.get()) == 0 && ::fsync(::fileno(file_.get())) == 0;
  const bool closed = std::fclose(file_.release()) == 0;
  std::error_code error;
  if (flushed && closed) fs::rename(part_, target_, error);
  if (!flushed || !closed || error) {
    Discard();
    return false;
  }
  return true;
}

void PartFile::Keep() { file_.reset(); }

void PartFile::Discard() {
  file_.reset();
  std::error_code ignored;
  fs::remove(part_, ignored);
}

}  // namespace tw
