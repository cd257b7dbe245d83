#pragma once

// The file a transfer writes while it runs: "<target>.part" beside the target, put in the
// target's place only once the body arrived whole, so that a stopped, cut or failed transfer
// never damages the file already there.
//
// A part kept for resuming carries a tag, "<target>.resume": the address it was begun for and
// the validator its server gave it. A later transfer goes on from the part only for that address,
// and asks the server to send the rest only if the file is still the one it began (If-Range);
// anything else starts over, so that a part is never joined to the rest of another file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

inline constexpr std::string_view kPartFileSuffix = ".part";
inline constexpr std::string_view kResumeTagSuffix = ".resume";

// Where a transfer of an address may go on from: the bytes its kept part holds, and what to send
// as If-Range (empty when its server gave no validator, so it can only be trusted by its address).
struct ResumePoint {
  std::uintmax_t size = 0;
  std::string validator;
};

class PartFile {
public:
  // The address is what the target is fetched from, which a kept part is tagged with.
  PartFile(std::filesystem::path target, std::string address);

  // None when there is no kept part, or it was not begun for this address.
  std::optional<ResumePoint> ResumePointFor(std::string_view address) const;
  // Opens the part file, after creating the folders above it: appending to what it holds, or
  // starting it empty (which makes a tag of an earlier part name nothing).
  bool Open(bool append);
  bool Write(const char* data, std::size_t size);
  // Flushes the part file to the disk and renames it over the target.
  bool Commit();
  // Notes the part just opened empty as the address's, from an answer with that validator, before
  // its body can fill the disk. A part left untagged is never resumed.
  void Tag(std::string_view validator);
  // Closes the part file and keeps it for a later transfer to resume.
  void Keep();
  // Closes and removes the part file.
  void Discard();
  // Whether the last Open, Write or Commit that failed did so for lack of room on the disk.
  bool OutOfSpace() const { return outOfSpace_; }
  // The folder the part file goes into, for a look at its volume's free space.
  const std::filesystem::path& Folder() const { return folder_; }

private:
  bool Failed();

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void RemoveTag() const;

  std::filesystem::path target_;
  std::string address_;
  std::filesystem::path part_;
  std::filesystem::path tag_;
  std::filesystem::path folder_;
  bool outOfSpace_ = false;
  std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace tw
