#pragma once

// Reading libxml2's tree the way the program's readers see a document: names as written with
// their prefix, text with the document's own entities expanded, attributes found regardless of
// case. For the XML files of this folder.

#include <libxml/tree.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

inline xmlNode* AsNode(xmlDoc* document) { return reinterpret_cast<xmlNode*>(document); }

inline bool MayHaveChildren(const xmlNode* node) {
  return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE;
}

// Nearly every element a reader asks for, and nearly every attribute, holds one text or CDATA
// node and nothing else; its content is taken as it stands instead of being gathered into a copy
// first.
inline const xmlChar* SoleCharacterData(const xmlNode* children) {
  if (!children || children->next) return nullptr;
  const bool characterData =
      children->type == XML_TEXT_NODE || children->type == XML_CDATA_SECTION_NODE;
  return characterData ? children->content : nullptr;
}

// "prefix:name", or the name alone without a prefix.
std::string QualifiedName(const xmlNs* ns, const xmlChar* name);
// The name a DOM gives the node: the element's as written, "#text" and the like for the others.
std::u16string DomName(const xmlNode* node, std::size_t limit);
// The name as written, prefix included, cut to the readers' name limit.
std::u16string AttributeName(const xmlAttr* attribute);

// The text of the node as a DOM's text property gives it, at most `byteLimit` bytes of UTF-8.
std::string TextOf(const xmlNode* node, std::size_t byteLimit);
// The same, but also for a node whose content begins with an element.
std::string AllTextOf(const xmlNode* node, std::size_t byteLimit);
// The markup of the node's children, the node itself left out: text escaped, entity references
// kept as references, elements of the XHTML namespace written without their prefix and without
// declarations of one. Children past `byteLimit` are not written. None when the library fails.
std::optional<std::string> ChildrenMarkup(xmlNode* node, std::size_t byteLimit);
// The character data of the attribute, the document's own entities expanded.
std::u16string AttributeValue(const xmlAttr* attribute, std::size_t limit);
// The first attribute whose name equals `name` regardless of case; null when there is none.
const xmlAttr* FindAttributeNode(const xmlNode* element, std::u16string_view name);

}  // namespace tw
