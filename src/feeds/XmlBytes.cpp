#include "XmlBytes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tw {

namespace {

// The words looked for are ASCII, so they read the same in a text of any code-unit width.
template <typename Char>
std::size_t FindWord(std::basic_string_view<Char> text, std::string_view word,
                     std::size_t from = 0) {
  const std::basic_string<Char> units(word.begin(), word.end());
  return text.find(units, from);
}

template <typename Char>
DeclarationSpan DeclarationIn(std::basic_string_view<Char> text) {
  constexpr std::string_view kStart = "<?xml ";
  constexpr std::string_view kEnd = "?>";
  DeclarationSpan span;
  span.start = FindWord(text, kStart);
  if (span.start == std::string_view::npos) return span;
  const std::size_t close = FindWord(text, kEnd, span.start + kStart.size());
  if (close != std::string_view::npos) span.end = close + kEnd.size();
  return span;
}

// The test is loose on purpose: an error page that mentions "rss" passes and is left to the
// parser and to the readers' check of the root element.
template <typename Char>
bool LooksLikeXml(std::basic_string_view<Char> text) {
  const DeclarationSpan declaration = DeclarationIn(text);
  if (declaration.start != std::string_view::npos) {
    return declaration.end != std::string_view::npos;
  }
  constexpr std::array<std::string_view, 4> kRootWords = {"rdf:RDF", "rss", "feed", "opml"};
  for (std::string_view word : kRootWords) {
    if (FindWord(text, word) != std::string_view::npos) return true;
  }
  return false;
}

// How a file of 16- or 32-bit code units lays them out; none for a file of 8-bit ones. UTF-32 is
// told first: its little-endian byte order mark begins with that of UTF-16, and so does a "<"
// in either.
struct WideUnits {
  std::size_t size;
  bool bigEndian;
  bool byteOrderMark;
};

std::optional<WideUnits> WideUnitsOf(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (bytes.starts_with("\xFF\xFE\0\0"sv)) return WideUnits{4, false, true};
  if (bytes.starts_with("\0\0\xFE\xFF"sv)) return WideUnits{4, true, true};
  if (bytes.starts_with("<\0\0\0"sv)) return WideUnits{4, false, false};
  if (bytes.starts_with("\0\0\0<"sv)) return WideUnits{4, true, false};
  if (bytes.starts_with("\xFF\xFE"sv)) return WideUnits{2, false, true};
  if (bytes.starts_with("\xFE\xFF"sv)) return WideUnits{2, true, true};
  if (bytes.starts_with("<\0"sv)) return WideUnits{2, false, false};
  if (bytes.starts_with("\0<"sv)) return WideUnits{2, true, false};
  return std::nullopt;
}

template <typename Char>
std::basic_string<Char> DecodeUnits(std::string_view bytes, bool bigEndian) {
  constexpr std::size_t kSize = sizeof(Char);
  std::basic_string<Char> text;
  text.reserve(bytes.size() / kSize);
  for (std::size_t i = 0; i + kSize <= bytes.size(); i += kSize) {
    std::uint32_t unit = 0;
    for (std::size_t b = 0; b < kSize; ++b) {
      const auto byte = static_cast<unsigned char>(bytes[i + (bigEndian ? b : kSize - 1 - b)]);
      unit = unit << 8 | byte;
    }
    text.push_back(static_cast<Char>(unit));
  }
  return text;
}

// A UTF-16 or UTF-32 file read as 8-bit text would hide its declaration behind zero bytes, so it
// is looked at in its own code units. Every other file is searched as bytes: an ASCII byte is the
// same character whatever the encoding around it, and no other byte can be part of a word.
template <typename Check>
bool InCodeUnits(std::string_view bytes, Check check) {
  const std::optional<WideUnits> units = WideUnitsOf(bytes);
  if (!units) return check(bytes);
  if (units->size == 4) {
    const std::u32string text = DecodeUnits<char32_t>(bytes, units->bigEndian);
    return check(std::u32string_view(text));
  }
  const std::u16string text = DecodeUnits<char16_t>(bytes, units->bigEndian);
  return check(std::u16string_view(text));
}

// Feeds declare themselves in their first line, so this much nearly always settles the pre-check.
constexpr std::size_t kPreCheckHead = 64 * 1024;

}  // namespace

const char* Utf32EncodingName(std::string_view head) {
  const std::optional<WideUnits> units = WideUnitsOf(head);
  if (!units || units->size != 4) return nullptr;
  // The converter named without a byte order reads the mark and leaves it out of the text.
  if (units->byteOrderMark) return "UTF-32";
  return units->bigEndian ? "UTF-32BE" : "UTF-32LE";
}

DeclarationSpan FindDeclaration(std::u16string_view text) { return DeclarationIn(text); }

FeedFile::FeedFile(const std::filesystem::path& path)
    : in_(path, std::ios::binary | std::ios::ate) {
  if (!in_) return;
  sizeOnDisk_ = static_cast<std::size_t>(std::max<std::streamoff>(in_.tellg(), 0));
  in_.seekg(0);
}

bool FeedFile::ReadHead(std::size_t size) {
  const std::size_t start = head_.size();
  if (size <= start) return !in_.bad();
  head_.resize(size);
  in_.read(head_.data() + start, static_cast<std::streamsize>(size - start));
  head_.resize(start + static_cast<std::size_t>(in_.gcount()));
  return !in_.bad();
}

bool FeedFile::ReadAll() {
  if (!ReadHead(sizeOnDisk_)) return false;
  while (in_) {
    if (!ReadHead(head_.size() + kGrowth)) return false;
  }
  return true;
}

int FeedFile::Read(void* context, char* buffer, int length) {
  auto& file = *static_cast<FeedFile*>(context);
  const auto wanted = static_cast<std::size_t>(std::max(length, 0));
  if (file.handedOver_ < file.head_.size()) {
    const std::size_t count = std::min(wanted, file.head_.size() - file.handedOver_);
    std::copy_n(file.head_.data() + file.handedOver_, count, buffer);
    file.handedOver_ += count;
    return static_cast<int>(count);
  }
  if (!file.in_) return file.in_.bad() ? -1 : 0;
  file.in_.read(buffer, static_cast<std::streamsize>(wanted));
  return file.in_.bad() ? -1 : static_cast<int>(file.in_.gcount());
}

bool BytesPassPreCheck(std::string_view bytes) {
  return InCodeUnits(bytes, [](auto text) { return LooksLikeXml(text); });
}

// The test is loose on purpose (see LooksLikeXml). Only a declaration closed within the head
// settles it early; without one, a "<?xml " further on could still fail the file, so then the
// whole file is looked at.
bool PassesPreCheck(FeedFile& file) {
  if (!file.IsOpen() || !file.ReadHead(kPreCheckHead)) return false;
  const auto declarationClosed = [](auto text) {
    return DeclarationIn(text).end != std::string_view::npos;
  };
  if (InCodeUnits(file.Head(), declarationClosed)) return true;
  return file.ReadAll() && BytesPassPreCheck(file.Head());
}

}  // namespace tw
