#include "PageCharset.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "Text.h"

namespace tw {

namespace {

// A page declares its character set in its first bytes or not at all.
constexpr std::size_t kMetaScanLength = 1024;
constexpr std::string_view kSpaces = " \t\r\n\f";

struct CloseConverter {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, CloseConverter>;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAscii(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

std::size_t FindAscii(std::string_view text, std::string_view word, std::size_t from = 0) {
  if (from >= text.size()) return std::string_view::npos;
  const auto found =
      std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), word.begin(),
                  word.end(), [](char x, char y) { return Lower(x) == Lower(y); });
  return found == text.end() ? std::string_view::npos
                             : static_cast<std::size_t>(found - text.begin());
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kSpaces);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kSpaces) + 1 - start);
}

std::string_view Unquoted(std::string_view text) {
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front()) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

// The name the converter goes by, or none for a name it does not know.
std::optional<std::string> KnownCharset(std::string_view label) {
  label = Trimmed(Unquoted(Trimmed(label)));
  if (label.empty()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const ConverterPtr converter(ucnv_open(std::string(label).c_str(), &status));
  if (U_FAILURE(status) || !converter) return std::nullopt;
  const char* name = ucnv_getName(converter.get(), &status);
  if (U_FAILURE(status) || !name) return std::nullopt;
  const std::string_view canonical(name);
  // Pages that say Latin-1 or ASCII use the printable characters that windows-1252 puts in
  // 0x80-0x9F, typographic quotes among them.
  if (canonical == "ISO-8859-1" || canonical == "US-ASCII") return "windows-1252";
  // The converter's own name ("ibm-5348_P100-1997") means nothing to anyone else.
  for (const char* standard : {"MIME", "IANA"}) {
    UErrorCode lookup = U_ZERO_ERROR;
    const char* named = ucnv_getStandardName(name, standard, &lookup);
    if (U_SUCCESS(lookup) && named) return std::string(named);
  }
  return std::string(canonical);
}

std::optional<std::string> ByteOrderMarkCharset(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return "UTF-8";
  if (bytes.starts_with("\xFF\xFE")) return "UTF-16LE";
  if (bytes.starts_with("\xFE\xFF")) return "UTF-16BE";
  return std::nullopt;
}

// The value of the "charset" parameter in "text/html; charset=windows-1252", or in the same text
// of a meta element's "content".
std::optional<std::string_view> CharsetParameter(std::string_view type) {
  std::size_t at = 0;
  while ((at = FindAscii(type, "charset", at)) != std::string_view::npos) {
    at += std::string_view("charset").size();
    const std::size_t equals = type.find_first_not_of(kSpaces, at);
    if (equals == std::string_view::npos || type[equals] != '=') continue;
    std::string_view value = Trimmed(type.substr(equals + 1));
    const bool quoted = !value.empty() && (value.front() == '"' || value.front() == '\'');
    if (quoted) {
      const std::size_t close = value.find(value.front(), 1);
      return value.substr(1, close == std::string_view::npos ? value.npos : close - 1);
    }
    return value.substr(0, value.find_first_of(";, \t\r\n\f"));
  }
  return std::nullopt;
}

struct MetaAttributes {
  std::optional<std::string_view> charset;
  std::optional<std::string_view> httpEquiv;
  std::optional<std::string_view> content;
};

// The attributes of the tag that starts at `at`, up to its ">"; `at` is left behind them, at the
// end of the text when the tag is never closed.
MetaAttributes ReadMetaAttributes(std::string_view text, std::size_t& at) {
  MetaAttributes meta;
  for (;;) {
    at = std::min(text.find_first_not_of(" \t\r\n\f/", at), text.size());
    if (at == text.size() || text[at] == '>') return meta;
    const std::size_t nameEnd = std::min(text.find_first_of(" \t\r\n\f/>=", at), text.size());
    const std::string_view name = text.substr(at, nameEnd - at);
    at = std::min(text.find_first_not_of(kSpaces, nameEnd), text.size());
    std::string_view value;
    if (at < text.size() && text[at] == '=') {
      at = std::min(text.find_first_not_of(kSpaces, at + 1), text.size());
      if (at == text.size()) return meta;
      const char quote = text[at];
      std::size_t valueEnd;
      if (quote == '"' || quote == '\'') {
        valueEnd = std::min(text.find(quote, at + 1), text.size());
        value = text.substr(at + 1, valueEnd - at - 1);
        ++valueEnd;
      } else {
        valueEnd = std::min(text.find_first_of(" \t\r\n\f>", at), text.size());
        value = text.substr(at, valueEnd - at);
      }
      at = std::min(valueEnd, text.size());
    }
    if (SameAscii(name, "charset")) {
      meta.charset = value;
    } else if (SameAscii(name, "http-equiv")) {
      meta.httpEquiv = value;
    } else if (SameAscii(name, "content")) {
      meta.content = value;
    }
  }
}

std::optional<std::string> MetaCharset(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, kMetaScanLength);
  std::size_t at = 0;
  while ((at = FindAscii(head, "<meta", at)) != std::string_view::npos) {
    at += std::string_view("<meta").size();
    // "<metadata>" and the like are other tags.
    if (at < head.size() && kSpaces.find(head[at]) == std::string_view::npos && head[at] != '/') {
      continue;
    }
    const MetaAttributes meta = ReadMetaAttributes(head, at);
    std::optional<std::string_view> label = meta.charset;
    if (!label && meta.httpEquiv && SameAscii(Trimmed(*meta.httpEquiv), "content-type") &&
        meta.content) {
      label = CharsetParameter(*meta.content);
    }
    if (!label) continue;
    std::optional<std::string> known = KnownCharset(*label);
    if (!known) continue;
    // A page whose bytes the look for "<meta" could read is no UTF-16 page, whatever it says.
    if (known->starts_with("UTF-16")) return "UTF-8";
    return known;
  }
  return std::nullopt;
}

std::optional<std::string> ContentTypeCharset(std::string_view contentType) {
  const std::optional<std::string_view> label = CharsetParameter(contentType);
  return label ? KnownCharset(*label) : std::nullopt;
}

// Some converters would give U+001A for a byte they cannot read; the program's texts show U+FFFD.
void WriteReplacement(const void*, UConverterToUnicodeArgs* arguments, const char*, int32_t,
                      UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;
  *status = U_ZERO_ERROR;
  constexpr UChar kReplacement = 0xFFFD;
  ucnv_cbToUWriteUChars(arguments, &kReplacement, 1, 0, status);
}

std::optional<std::u16string> Decode(std::string_view bytes, const std::string& charset) {
  UErrorCode status = U_ZERO_ERROR;
  const ConverterPtr converter(ucnv_open(charset.c_str(), &status));
  if (U_FAILURE(status)) return std::nullopt;
  ucnv_setToUCallBack(converter.get(), WriteReplacement, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;
  const auto size = static_cast<int32_t>(bytes.size());
  const int32_t length = ucnv_toUChars(converter.get(), nullptr, 0, bytes.data(), size, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  ucnv_reset(converter.get());
  ucnv_toUChars(converter.get(), text.data(), length, bytes.data(), size, &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
  // The converters named for one byte order keep the mark as a character.
  if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);
  return text;
}

}  // namespace

std::string PageCharset(std::string_view bytes, std::string_view contentType) {
  if (std::optional<std::string> found = ByteOrderMarkCharset(bytes)) return *found;
  if (std::optional<std::string> found = ContentTypeCharset(contentType)) return *found;
  if (std::optional<std::string> found = MetaCharset(bytes)) return *found;
  return "UTF-8";
}

std::optional<std::string> PageInUtf8(std::string_view bytes, std::string_view contentType) {
  const std::string charset = PageCharset(bytes, contentType);
  if (charset == "UTF-8") return std::nullopt;
  const std::optional<std::u16string> text = Decode(bytes, charset);
  if (!text) return std::nullopt;
  return ToNarrow(*text);
}

}  // namespace tw
