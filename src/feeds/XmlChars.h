#pragma once

// libxml2's UTF-8 strings and the program's texts, for the XML files of this folder.

#include <libxml/xmlstring.h>

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "Text.h"

namespace tw {

inline const xmlChar* Chars(const std::string& text) { return BAD_CAST text.c_str(); }

inline std::string_view View(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

inline std::u16string WideCut(std::string_view narrow, std::size_t limit) {
  return limit == std::numeric_limits<std::size_t>::max() ? ToWide(narrow)
                                                          : ToWide(narrow, limit + 1);
}

// Enough UTF-8 bytes to give `limit` UTF-16 code units: no code unit takes more than three.
inline std::size_t BytesFor(std::size_t limit) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  return limit >= kMax / 3 - 1 ? kMax : 3 * (limit + 1);
}

}  // namespace tw
