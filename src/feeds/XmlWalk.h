#pragma once

#include <algorithm>
#include <string_view>

#include "Text.h"
#include "XmlDocument.h"

namespace tw {

// Names of elements and attributes compare without case, prefix included as written. Nearly
// every name is ASCII, and between two ASCII names case folding is ASCII folding, so those skip
// the full comparison.
inline bool SameName(std::u16string_view name, std::u16string_view expected) {
  const auto isAscii = [](std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
  };
  if (!isAscii(name) || !isAscii(expected)) return SameText(name, expected);
  return std::equal(name.begin(), name.end(), expected.begin(), expected.end(),
                    [](char16_t a, char16_t b) { return FoldAsciiCase(a) == FoldAsciiCase(b); });
}

// Visits the element children of `parent` in document order; the text, comments and other nodes
// between them are passed over without being looked at further.
template <typename Visit>
void ForEachChildElement(const XmlDocument& document, XmlNode parent, Visit&& visit) {
  for (XmlNode child = document.FirstElementChild(parent); child;
       child = document.NextSibling(child)) {
    if (document.NodeType(child) == XmlNodeType::Element) visit(child);
  }
}

}  // namespace tw
