#include "XmlBytes.h"

#include <algorithm>
#include <array>
#include <optional>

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

std::optional<bool> Utf16IsBigEndian(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("<\0", 2))) return false;
  if (bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0<", 2))) return true;
  return std::nullopt;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
  }
  return text;
}

// A UTF-16 file read as 8-bit text would hide its declaration behind zero bytes, so it is
// looked at in its own code units. Every other file is searched as bytes: an ASCII byte is the
// same character whatever the encoding around it, and no other byte can be part of a word.
template <typename Check>
bool InCodeUnits(std::string_view bytes, Check check) {
  if (const std::optional<bool> bigEndian = Utf16IsBigEndian(bytes)) {
    const std::u16string text = DecodeUtf16(bytes, *bigEndian);
    return check(std::u16string_view(text));
  }
  return check(bytes);
}

// Feeds declare themselves in their first line, so this much nearly always settles the pre-check.
constexpr std::size_t kPreCheckHead = 64 * 1024;

}  // namespace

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

// The test is loose on purpose (see LooksLikeXml). Only a declaration closed within the head
// settles it early; without one, a "<?xml " further on could still fail the file, so then the
// whole file is looked at.
bool PassesPreCheck(FeedFile& file) {
  if (!file.IsOpen() || !file.ReadHead(kPreCheckHead)) return false;
  const auto declarationClosed = [](auto text) {
    return DeclarationIn(text).end != std::string_view::npos;
  };
  if (InCodeUnits(file.Head(), declarationClosed)) return true;
  return file.ReadAll() && InCodeUnits(file.Head(), [](auto text) { return LooksLikeXml(text); });
}

}  // namespace tw
