#include "XmlDocument.h"

#include <libxml/tree.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "XmlChars.h"
#include "XmlParser.h"
#include "XmlTree.h"
#include "XmlWalk.h"
#include "XmlWriter.h"

namespace tw {

// The bridge between the opaque handles of the header and libxml2's nodes.
struct XmlNodeAccess {
  static xmlNode* Raw(XmlNode node) { return static_cast<xmlNode*>(node.handle_); }
  static XmlNode Wrap(xmlNode* node) {
    XmlNode wrapped;
    wrapped.handle_ = node;
    return wrapped;
  }
  static XmlNode Element(XmlAttributes attributes) { return attributes.element_; }
  static XmlAttributes AttributesOf(xmlNode* element) {
    XmlAttributes attributes;
    attributes.element_ = Wrap(element);
    return attributes;
  }
};

namespace {

xmlNode* Raw(XmlNode node) { return XmlNodeAccess::Raw(node); }
XmlNode Wrap(xmlNode* node) { return XmlNodeAccess::Wrap(node); }

// Operations report failure by their result only: whatever is thrown inside one, running out of
// memory among it, becomes its failure value.
template <typename Result, typename Operation>
Result Guarded(Result failure, Operation&& operation) noexcept {
  try {
    return operation();
  } catch (...) {
    return failure;
  }
}

// ---- Reading every attribute at once ----

// Room made up front for as many attributes as a channel outline has: growing the buffers
// attribute by attribute costs about as much as reading the attributes.
constexpr std::size_t kTypicalAttributes = 16;
constexpr std::size_t kTypicalAttributeText = 20;

// Two ASCII names that are the same regardless of case have the same key, and most that are not
// differ in it; a name that is not ASCII may fold to anything and has the one key that says so.
constexpr std::uint64_t kNonAsciiKey = 0;

constexpr std::uint64_t AsciiNameKey(std::u16string_view name) {
  if (name.empty()) return kNonAsciiKey;
  return std::uint64_t{FoldAsciiCase(name.front())} << 48 |
         std::uint64_t{FoldAsciiCase(name.back())} << 32 | name.size();
}

std::uint64_t NameKey(std::u16string_view name) {
  return IsAsciiName(name) ? AsciiNameKey(name) : kNonAsciiKey;
}

// Widens ASCII text onto the end of `into`; false, with `into` as it was, for text that is not
// ASCII or is longer than the limit, which takes the full conversion.
bool AppendAscii(std::u16string& into, const xmlChar* text, std::size_t limit) {
  const std::size_t start = into.size();
  for (const xmlChar* unit = text; *unit != 0; ++unit) {
    if (*unit >= 0x80 || into.size() - start == limit) {
      into.resize(start);
      return false;
    }
    into.push_back(*unit);
  }
  return true;
}

// Appends the name as AttributeName gives it, and gives its key.
std::uint64_t AppendName(std::u16string& into, const xmlAttr* attribute) {
  const std::size_t start = into.size();
  const bool prefixed = attribute->ns && attribute->ns->prefix;
  if (!prefixed && AppendAscii(into, attribute->name, XmlDocument::kNameLimit)) {
    return AsciiNameKey(std::u16string_view(into).substr(start));
  }
  into += AttributeName(attribute);
  return NameKey(std::u16string_view(into).substr(start));
}

// What AttributeValue gives; the one text node that nearly every value is goes in without a copy
// in between.
void AppendValue(std::u16string& into, const xmlAttr* attribute) {
  const xmlChar* text = SoleCharacterData(attribute->children);
  if (!text || !AppendAscii(into, text, XmlDocument::kTextLimit)) {
    into += AttributeValue(attribute, XmlDocument::kTextLimit);
  }
}

void CollectElements(xmlNode* first, std::string_view name, std::vector<XmlNode>& found) {
  for (xmlNode* node = first; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (QualifiedName(node->ns, node->name) == name) found.push_back(Wrap(node));
    CollectElements(node->children, name, found);
  }
}

}  // namespace

struct XmlDocument::Content {
  DocumentPtr document;
  std::optional<std::string> declaredEncoding;
  // A built document holds no text between its elements, so indenting it on save changes
  // nothing a reader sees; a loaded one is written as it came.
  bool built = false;

  // Bytes are decoded as their declaration says, so the encoding they were read in is theirs;
  // already decoded text names none that applies.
  static std::unique_ptr<Content> Parsed(DocumentPtr document, bool fromBytes) {
    if (!document) return nullptr;
    std::optional<std::string> declared;
    if (fromBytes && document->encoding) declared = std::string(View(document->encoding));
    return std::unique_ptr<Content>(new Content{std::move(document), std::move(declared), false});
  }
};

XmlDocument::XmlDocument() { EnsureParserReady(); }
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::NewDocument() {
  return Guarded(false, [&] {
    content_.reset();
    DocumentPtr document(xmlNewDoc(BAD_CAST "1.0"));
    if (!document) return false;
    content_.reset(new Content{std::move(document), std::nullopt, true});
    return true;
  });
}

bool XmlDocument::LoadFile(const std::filesystem::path& path) {
  return Guarded(false, [&] {
    content_.reset();
    content_ = Content::Parsed(ParseFile(path), true);
    return content_ != nullptr;
  });
}

bool XmlDocument::LoadBytes(std::string_view bytes) {
  return Guarded(false, [&] {
    content_.reset();
    content_ = Content::Parsed(ParseBytes(bytes), true);
    return content_ != nullptr;
  });
}

bool XmlDocument::LoadText(std::u16string_view text) {
  return Guarded(false, [&] {
    content_.reset();
    content_ = Content::Parsed(ParseText(text), false);
    return content_ != nullptr;
  });
}

bool XmlDocument::Save(const std::filesystem::path& path, FileAccess access) const {
  return Guarded(false, [&] {
    return content_ && SaveDocument(content_->document.get(), path, access, content_->built);
  });
}

XmlNode XmlDocument::Owned(XmlNode node) const {
  const xmlNode* raw = Raw(node);
  return raw && content_ && raw->doc == content_->document.get() ? node : XmlNode();
}

XmlNode XmlDocument::DocumentNode() const {
  return content_ ? Wrap(AsNode(content_->document.get())) : XmlNode();
}

XmlNode XmlDocument::FirstElementChild(XmlNode node) const {
  const xmlNode* parent = Raw(Owned(node));
  if (!parent || !MayHaveChildren(parent) || !parent->children) return {};
  xmlNode* child = parent->children;
  while (child->type != XML_ELEMENT_NODE && child->next) child = child->next;
  return Wrap(child);
}

XmlNode XmlDocument::NextSibling(XmlNode node) const {
  const xmlNode* current = Raw(Owned(node));
  return current ? Wrap(current->next) : XmlNode();
}

XmlNodeType XmlDocument::NodeType(XmlNode node) const {
  const xmlNode* current = Raw(Owned(node));
  if (!current) return XmlNodeType::None;
  switch (current->type) {
    case XML_ELEMENT_NODE:
      return XmlNodeType::Element;
    case XML_TEXT_NODE:
      return XmlNodeType::Text;
    case XML_CDATA_SECTION_NODE:
      return XmlNodeType::CData;
    case XML_ENTITY_REF_NODE:
      return XmlNodeType::EntityReference;
    case XML_PI_NODE:
      return XmlNodeType::ProcessingInstruction;
    case XML_COMMENT_NODE:
      return XmlNodeType::Comment;
    case XML_DOCUMENT_NODE:
      return XmlNodeType::Document;
    case XML_DTD_NODE:
      return XmlNodeType::DocumentType;
    default:
      return XmlNodeType::None;
  }
}

std::u16string XmlDocument::NodeName(XmlNode node, std::size_t limit) const {
  return Guarded(std::u16string(), [&] {
    const xmlNode* current = Raw(Owned(node));
    return current ? DomName(current, limit) : std::u16string();
  });
}

std::u16string XmlDocument::NodeText(XmlNode node, std::size_t limit) const {
  return Guarded(std::u16string(), [&] {
    const xmlNode* current = Raw(Owned(node));
    if (!current) return std::u16string();
    const xmlNode* children = current->type == XML_ELEMENT_NODE ? current->children : nullptr;
    if (const xmlChar* text = SoleCharacterData(children)) return WideCut(View(text), limit);
    return WideCut(TextOf(current, BytesFor(limit)), limit);
  });
}

std::u16string XmlDocument::AllText(XmlNode node, std::size_t limit) const {
  return Guarded(std::u16string(), [&] {
    const xmlNode* current = Raw(Owned(node));
    return current ? WideCut(AllTextOf(current, BytesFor(limit)), limit) : std::u16string();
  });
}

std::u16string XmlDocument::InnerMarkup(XmlNode node, std::size_t limit) const {
  return Guarded(std::u16string(), [&] {
    xmlNode* current = Raw(Owned(node));
    if (!current) return std::u16string();
    const std::optional<std::string> markup = ChildrenMarkup(current, BytesFor(limit));
    return markup ? WideCut(*markup, limit) : std::u16string();
  });
}

OptionalText XmlDocument::NamespaceUri(XmlNode node) const {
  return Guarded(OptionalText(), [&]() -> OptionalText {
    const xmlNode* current = Raw(Owned(node));
    if (!current || current->type != XML_ELEMENT_NODE || !current->ns) return std::nullopt;
    return ToWide(View(current->ns->href));
  });
}

XmlAttributes XmlDocument::Attributes(XmlNode node) const {
  xmlNode* element = Raw(Owned(node));
  return element && element->type == XML_ELEMENT_NODE ? XmlNodeAccess::AttributesOf(element)
                                                      : XmlAttributes();
}

OptionalText XmlDocument::FindAttribute(XmlAttributes attributes, std::u16string_view name,
                                        std::size_t limit) const {
  return Guarded(OptionalText(), [&]() -> OptionalText {
    const xmlNode* element = Raw(Owned(XmlNodeAccess::Element(attributes)));
    const xmlAttr* attribute = element ? FindAttributeNode(element, name) : nullptr;
    if (!attribute) return std::nullopt;
    return AttributeValue(attribute, std::min(limit, kTextLimit));
  });
}

XmlAttributeValues XmlDocument::ReadAttributes(XmlAttributes attributes) const {
  return Guarded(XmlAttributeValues(), [&] {
    XmlAttributeValues values;
    const xmlNode* element = Raw(Owned(XmlNodeAccess::Element(attributes)));
    if (!element) return values;
    values.entries_.reserve(kTypicalAttributes);
    std::u16string& text = values.text_;
    text.reserve(kTypicalAttributes * kTypicalAttributeText);
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
      XmlAttributeValues::Entry entry;
      entry.start = text.size();
      entry.nameKey = AppendName(text, attribute);
      entry.nameSize = text.size() - entry.start;
      AppendValue(text, attribute);
      entry.valueSize = text.size() - entry.start - entry.nameSize;
      values.entries_.push_back(entry);
    }
    return values;
  });
}

std::optional<std::u16string_view> XmlAttributeValues::Find(std::u16string_view name) const {
  const std::uint64_t key = NameKey(name);
  for (const Entry& entry : entries_) {
    // SameName, with the keys of two ASCII names looked at first.
    const bool bothAscii = key != kNonAsciiKey && entry.nameKey != kNonAsciiKey;
    if (bothAscii && entry.nameKey != key) continue;
    const std::u16string_view written(text_.data() + entry.start, entry.nameSize);
    if (bothAscii ? SameAsciiName(written, name) : SameText(written, name)) {
      return std::u16string_view(text_.data() + entry.start + entry.nameSize, entry.valueSize);
    }
  }
  return std::nullopt;
}

XmlNodeList XmlDocument::ElementsByTagName(std::u16string_view name) const {
  return Guarded(XmlNodeList(), [&] {
    XmlNodeList list;
    if (content_) CollectElements(content_->document->children, ToNarrow(name), list.nodes_);
    return list;
  });
}

std::size_t XmlDocument::ListLength(const XmlNodeList& list) const { return list.nodes_.size(); }

XmlNode XmlDocument::ListNext(XmlNodeList& list) const {
  return list.next_ < list.nodes_.size() ? list.nodes_[list.next_++] : XmlNode();
}

OptionalText XmlDocument::DeclarationEncoding(std::size_t limit) const {
  return Guarded(OptionalText(), [&]() -> OptionalText {
    if (!content_ || !content_->declaredEncoding) return std::nullopt;
    return WideCut(*content_->declaredEncoding, limit);
  });
}

XmlNode XmlDocument::AppendElement(XmlNode parent, std::u16string_view name) {
  return Guarded(XmlNode(), [&] {
    xmlNode* target = Raw(Owned(parent));
    return target ? Wrap(AppendElementNode(target, name)) : XmlNode();
  });
}

bool XmlDocument::SetAttribute(XmlNode node, std::u16string_view name, const OptionalText& value) {
  return Guarded(false, [&] {
    xmlNode* element = Raw(Owned(node));
    return element && value && SetElementAttribute(element, name, *value);
  });
}

}  // namespace tw
