#pragma once

// The one way the program reads and writes XML: downloaded feeds, stored feeds with their item
// annotations, the channels file and imported OPML. One XmlDocument serves one load-and-read or
// build-and-save operation on one thread; several may live on different threads at once.
//
// Nodes are small handles into the document. A handle stays valid until the next load or
// NewDocument of the same document, or until the document is destroyed; a handle of another
// document, or an empty one, makes every operation give its failure value.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AtomicFile.h"
#include "Text.h"

namespace tw {

// Node types with the numbers the DOM gives them.
enum class XmlNodeType : int {
  None = 0,
  Element = 1,
  Text = 3,
  CData = 4,
  EntityReference = 5,
  ProcessingInstruction = 7,
  Comment = 8,
  Document = 9,
  DocumentType = 10,
};

class XmlNode {
public:
  XmlNode() = default;
  explicit operator bool() const { return handle_ != nullptr; }
  friend bool operator==(XmlNode, XmlNode) = default;

private:
  friend struct XmlNodeAccess;
  void* handle_ = nullptr;
};

// The attributes of one element.
class XmlAttributes {
public:
  XmlAttributes() = default;
  explicit operator bool() const { return static_cast<bool>(element_); }

private:
  friend struct XmlNodeAccess;
  XmlNode element_;
};

// Every attribute of one element, read in one pass, for a caller that asks one element for many
// names: FindAttribute walks the attributes again for each name. It holds its own copies, so it
// outlives the document.
class XmlAttributeValues {
public:
  // The same answer FindAttribute gives with its default limit, valid as long as this object.
  std::optional<std::u16string_view> Find(std::u16string_view name) const;

private:
  friend class XmlDocument;
  // Each attribute's name, then its value, one after the other in text_: one allocation for the
  // element instead of two for each attribute.
  struct Entry {
    std::size_t start = 0;
    std::size_t nameSize = 0;
    std::size_t valueSize = 0;
    std::uint64_t nameKey = 0;  // tells most names apart at a glance
  };
  std::u16string text_;
  std::vector<Entry> entries_;
};

// The elements found by ElementsByTagName, in document order, with a reading position.
class XmlNodeList {
private:
  friend class XmlDocument;
  std::vector<XmlNode> nodes_;
  std::size_t next_ = 0;
};

class XmlDocument {
public:
  // What the readers take of a name and of a text; longer ones are cut, not rejected.
  static constexpr std::size_t kNameLimit = 255;
  static constexpr std::size_t kTextLimit = 10239;

  XmlDocument();
  virtual ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  // Starts an empty document with an XML declaration of version 1.0.
  bool NewDocument();
  // Loads a file whose bytes look like XML, decoded as its own declaration says. A failed load
  // leaves the document empty.
  bool LoadFile(const std::filesystem::path& path);
  // The same for a file's bytes already in memory.
  bool LoadBytes(std::string_view bytes);
  // Loads text that is already decoded: its XML declaration is dropped, since the encoding it
  // names no longer applies.
  bool LoadText(std::u16string_view text);
  // Writes the document with its declaration, creating the folder when it is missing, and
  // replaces the file only once the whole document is on the disk.
  bool Save(const std::filesystem::path& path, FileAccess access = FileAccess::Shared) const;

  XmlNode DocumentNode() const;
  // The first child that is an element; when no child is, the last child (so callers compare
  // names); none without children.
  XmlNode FirstElementChild(XmlNode node) const;
  XmlNode NextSibling(XmlNode node) const;
  XmlNodeType NodeType(XmlNode node) const;
  // The name as written, prefix included ("rdf:RDF"); "#text", "#comment", "#cdata-section" and
  // "#document" for nodes without one.
  std::u16string NodeName(XmlNode node, std::size_t limit = kNameLimit) const;
  // Empty for a node whose content begins with an element; otherwise the text of all its
  // descendants with the markup removed, CDATA as written and the document's own entities
  // expanded.
  std::u16string NodeText(XmlNode node, std::size_t limit = kTextLimit) const;
  // The text of all its descendants with the markup removed, also when its content begins with
  // an element.
  std::u16string AllText(XmlNode node, std::size_t limit = kTextLimit) const;
  // The markup of the node's children as written in the document, the node itself left out:
  // text escaped, entity references kept as references. Elements of the XHTML namespace are
  // written without their prefix ("<p>" for "<h:p>"), so that the markup reads as HTML out of
  // its document. Empty for a node without children.
  std::u16string InnerMarkup(XmlNode node, std::size_t limit = kTextLimit) const;
  // The namespace the element is in; absent for one in none, and for other nodes.
  OptionalText NamespaceUri(XmlNode node) const;

  XmlAttributes Attributes(XmlNode node) const;
  // The value of the first attribute whose name equals `name` regardless of case; absent when
  // there is none.
  OptionalText FindAttribute(XmlAttributes attributes, std::u16string_view name,
                             std::size_t limit = kTextLimit) const;
  // All of them at once, in document order; empty for no attributes.
  XmlAttributeValues ReadAttributes(XmlAttributes attributes) const;

  // All elements of exactly that name (case and prefix included), in document order.
  XmlNodeList ElementsByTagName(std::u16string_view name) const;
  std::size_t ListLength(const XmlNodeList& list) const;
  // The next element of the list; none at the end.
  XmlNode ListNext(XmlNodeList& list) const;

  // The encoding named in the declaration of a loaded file; absent when it names none.
  OptionalText DeclarationEncoding(std::size_t limit = kTextLimit) const;

  // Appends a new element as the last child of an element, or as the root of a document that
  // has none. None when the name is not an XML name.
  XmlNode AppendElement(XmlNode parent, std::u16string_view name);
  // Sets the attribute, replacing the value of one whose name differs only in case. Characters
  // that XML cannot carry become U+FFFD. False for an absent value or a node that is no element.
  bool SetAttribute(XmlNode node, std::u16string_view name, const OptionalText& value);

private:
  struct Content;
  // The node itself when it belongs to this document, else none.
  XmlNode Owned(XmlNode node) const;

  std::unique_ptr<Content> content_;
};

}  // namespace tw
