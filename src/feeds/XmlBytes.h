#pragma once

// What a file's bytes show before the parser sees them: whether they look like XML at all, in
// their own code units when they are UTF-16 or UTF-32, and where the XML declaration ends.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tw {

struct DeclarationSpan {
  std::size_t start = std::string_view::npos;
  std::size_t end = std::string_view::npos;  // just past "?>"; npos when never closed
};

// libxml2 tells UTF-16 by its first bytes but takes UTF-32 for it, or for nothing it can read: the
// name of the UTF-32 form the bytes begin with, to be handed to the parser; null for any other
// file.
const char* Utf32EncodingName(std::string_view head);

// Where the "<?xml " declaration of a decoded text starts and ends.
DeclarationSpan FindDeclaration(std::u16string_view text);

// A file is read from its start as far as the pre-check needs, and the parser takes what was read
// and then the rest of the file as it goes: a large feed is never held whole beside its tree.
class FeedFile {
public:
  explicit FeedFile(const std::filesystem::path& path);

  bool IsOpen() const { return in_.is_open(); }
  std::string_view Head() const { return head_; }

  // Reads on until the head holds `size` bytes or the file ends; false on a read error.
  bool ReadHead(std::size_t size);
  // Reads the whole file by its size in one go, and on if it grew meanwhile.
  bool ReadAll();

  // The parser's read callback: the head first, then the rest of the file.
  static int Read(void* context, char* buffer, int length);

private:
  static constexpr std::size_t kGrowth = 64 * 1024;

  std::ifstream in_;
  std::size_t sizeOnDisk_ = 0;
  std::string head_;
  std::size_t handedOver_ = 0;
};

// Whether the bytes look enough like XML to be handed to the parser.
bool BytesPassPreCheck(std::string_view bytes);
// The same for a file, read only as far as the answer needs; false also when the file cannot be
// opened or read.
bool PassesPreCheck(FeedFile& file);

}  // namespace tw
