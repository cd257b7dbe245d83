#pragma once

// The file a transfer writes while it runs: "<target>.part" beside the target, put in the
// target's place only once the body arrived whole, so that a stopped, cut or failed transfer
// never damages the file already there.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace tw {

inline constexpr std::string_view kPartFileSuffix = ".part";

class PartFile {
public:
  explicit PartFile(std::filesystem::path target);

  // Bytes a previous transfer left in the part file; 0 when there is none.
  std::uintmax_t KeptSize() const;
  // Opens the part file, after creating the folders above it: appending to what it holds, or
  // starting it empty.
  bool Open(bool append);
  bool Write(const char* data, std::size_t size);
  // Flushes the part file to the disk and renames it over the target.
  bool Commit();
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

  std::filesystem::path target_;
  std::filesystem::path part_;
  std::filesystem::path folder_;
  bool outOfSpace_ = false;
  std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace tw
