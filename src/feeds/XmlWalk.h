#pragma once

#include <string_view>

#include "Text.h"
#include "XmlDocument.h"

namespace tw {

// Element names compare without case, prefix included as written.
inline bool SameName(std::u16string_view name, std::u16string_view expected) {
  return SameText(name, expected);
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
