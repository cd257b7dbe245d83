#include "PartFile.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "AtomicFile.h"
#include "FileServices.h"
#include "FileWriteFaults.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// The tag is two lines: the address and the validator.
std::string TagText(std::string_view address, std::string_view validator) {
  return std::string(address) + "\n" + std::string(validator) + "\n";
}

}  // namespace

PartFile::PartFile(fs::path target, std::string address)
    : target_(std::move(target)),
      address_(std::move(address)),
      part_(target_),
      tag_(target_),
      folder_(FolderOf(target_)) {
  part_ += kPartFileSuffix;
  tag_ += kResumeTagSuffix;
}

std::optional<ResumePoint> PartFile::ResumePointFor(std::string_view address) const {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(part_, error);
  if (error || size == 0) return std::nullopt;
  const std::optional<std::string> tag = ReadWholeFile(tag_);
  const std::string expected = address.empty() ? std::string() : std::string(address) + "\n";
  if (!tag || expected.empty() || !tag->starts_with(expected) || !tag->ends_with("\n")) {
    return std::nullopt;
  }
  std::string validator = tag->substr(expected.size());
  validator.pop_back();
  if (validator.find('\n') != std::string::npos) return std::nullopt;
  return ResumePoint{size, std::move(validator)};
}

bool PartFile::Open(bool append) {
  file_.reset();
  if (!CreateFolderOfFile(part_)) return Failed();
  if (!append) RemoveTag();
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
  RemoveTag();
  return true;
}

void PartFile::Keep() { file_.reset(); }

// Called right after the failing call, while errno still tells why; false.
bool PartFile::Failed() {
  outOfSpace_ = errno == ENOSPC || errno == EDQUOT;
  return false;
}

// An address or validator that would break the tag's lines is not kept: the part then starts
// over next time.
void PartFile::Tag(std::string_view validator) {
  const bool fits = address_.find('\n') == std::string::npos &&
                    validator.find('\n') == std::string_view::npos && !address_.empty();
  if (!fits || !WriteFileAtomically(tag_, TagText(address_, validator))) RemoveTag();
}

void PartFile::Discard() {
  file_.reset();
  std::error_code ignored;
  fs::remove(part_, ignored);
  RemoveTag();
}

void PartFile::RemoveTag() const {
  std::error_code ignored;
  fs::remove(tag_, ignored);
}

}  // namespace tw
