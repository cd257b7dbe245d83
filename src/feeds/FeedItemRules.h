#pragma once

// The rules every dialect follows when it builds an item from an item element; a dialect only
// names the children it takes and what each one sets.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "FeedItem.h"
#include "XmlDocument.h"

namespace tw {

// What the readers take of an attribute's value; the rest is cut.
constexpr std::size_t kAttributeValueLimit = 255;

enum class ItemField {
  Title,
  // The element's text; the last such child wins.
  Link,
  // An Atom link element: the first one that points at the item's own page wins.
  AtomLink,
  // A FallbackDate child counts only when the item has no Date child, wherever they stand.
  Date,
  FallbackDate,
  // Likewise for the description.
  Description,
  FallbackDescription,
  // The same two for an Atom text construct: content of type "xhtml" gives the markup inside its
  // "div", any other type the element's text.
  AtomDescription,
  AtomFallbackDescription,
  Enclosure,
};

struct ItemChild {
  // Compared without case, prefix included as written.
  std::u16string_view name;
  ItemField field;
};

// Reads the program's own attributes of the element ("tw_wasRead", "tw_embedImages"), then its
// children in document order; children the dialect does not name are passed over.
std::unique_ptr<FeedItem> ReadFeedItem(const XmlDocument& document, XmlNode element,
                                       std::span<const ItemChild> children);

}  // namespace tw
