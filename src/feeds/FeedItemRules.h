#pragma once

// The rules every dialect follows when it builds an item from an item element; a dialect only
// names the children it takes and what each one sets.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "FeedContent.h"
#include "FeedItem.h"
#include "XmlDocument.h"

namespace tw {

// What the readers take of an attribute's value; the rest is cut.
constexpr std::size_t kAttributeValueLimit = 255;
// Addresses are the exception: a signed or tracking link cut short leads nowhere, so they keep as
// much as element text does.
constexpr std::size_t kAddressLimit = XmlDocument::kTextLimit;

enum class ItemField {
  Title,
  // An Atom text construct: of type "xhtml", the text inside its "div".
  AtomTitle,
  // The element's text; the last such child wins.
  Link,
  // An RSS 2.0 guid: the item's guid, and its link when it gives none and the guid is a permalink.
  Guid,
  // An Atom id: the item's guid.
  Id,
  // An Atom link element: the first one that points at the item's own page wins, and the first
  // of relation "enclosure" is the item's enclosure.
  AtomLink,
  // A FallbackDate child counts only when the item has no Date child, wherever they stand.
  Date,
  FallbackDate,
  // Likewise for the description.
  Description,
  FallbackDescription,
  // The same two for an Atom text construct: content of type "xhtml" gives the markup inside its
  // "div", of type "text" the text escaped, any other type the element's text.
  AtomDescription,
  AtomFallbackDescription,
  Enclosure,
};

struct ItemChild {
  // Compared without case, prefix included as written; the local name alone when a namespace is
  // given.
  std::u16string_view name;
  ItemField field;
  // When not empty, the element is known by its namespace, whatever prefix it is written with.
  std::u16string_view namespaceUri = {};
};

// Reads the item of the element and appends it, and the element, to the content: first the
// program's own attributes of the element ("tw_wasRead", "tw_embedImages"), then its children in
// document order; children the dialect does not name are passed over, and so are descriptions and
// enclosures when the content asks for identities only.
void AppendFeedItem(const XmlDocument& document, XmlNode element,
                    std::span<const ItemChild> children, FeedContent& content);

// The feed's own title from its title element, an Atom text construct or plain text; the first
// one that is not blank counts.
void ReadFeedTitle(const XmlDocument& document, XmlNode title, FeedContent& content);

}  // namespace tw
