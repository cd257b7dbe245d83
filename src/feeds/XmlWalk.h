#pragma once

#include <algorithm>
#include <string_view>

#include "Text.h"
#include "XmlDocument.h"

namespace tw {

// Nearly every name is ASCII, and between two ASCII names case folding is ASCII folding, so those
// skip the full comparison. Names are short: a look at every unit, without a branch on each, is
// quicker than stopping at the first one that is not ASCII.
inline bool IsAsciiName(std::u16string_view name) {
  char16_t units = 0;
  for (char16_t unit : name) units |= unit;
  return units < 0x80;
}

// Names are nearly always asked for as they are written, so the plain comparison comes first.
inline bool SameAsciiName(std::u16string_view name, std::u16string_view expected) {
  return name == expected ||
         std::equal(name.begin(), name.end(), expected.begin(), expected.end(),
                    [](char16_t a, char16_t b) { return FoldAsciiCase(a) == FoldAsciiCase(b); });
}

// Names of elements and attributes compare without case, prefix included as written.
inline bool SameName(std::u16string_view name, std::u16string_view expected) {
  if (!IsAsciiName(name) || !IsAsciiName(expected)) return SameText(name, expected);
  return SameAsciiName(name, expected);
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
