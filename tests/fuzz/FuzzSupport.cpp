/*
 * Gives fuzz targets one temporary folder, two readings of raw input, and a check that ends the
 * process. The folder belongs to a function-local static, so later calls return the same path.
 * Bytes only views the caller's buffer, while CodeUnits copies it.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tw::fuzz {

namespace fs = std::filesystem;

namespace {

class Scratch {
public:
  Scratch() {
    // mkdtemp replaces the X's in place, so the pattern must be writable and afterwards holds the
    // real path.
    std::string pattern = (fs::temp_directory_path() / "tidewire-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path_ = pattern;
  }
  ~Scratch() {
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

private:
  fs::path path_;
};

}  // namespace

const fs::path& ScratchFolder() {
  static const Scratch scratch;
  return scratch.Path();
}

std::optional<fs::path> ScratchVolumes::DocumentsFolderOf(std::u16string_view volume) const {
  if (volume != u"\\") return std::nullopt;
  return ScratchFolder() / "Documents";
}

std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

std::u16string CodeUnits(std::string_view bytes) {
  // Five bytes give two units, so four bytes are copied.
  std::u16string units(bytes.size() / 2, u'\0');
  std::memcpy(units.data(), bytes.data(), units.size() * sizeof(char16_t));
  return units;
}

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property does not hold: %s\n", what);
  std::abort();
}

}  // namespace tw::fuzz
