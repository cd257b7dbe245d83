#include "XmlDocument.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "AtomicFile.h"
#include "XmlWalk.h"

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

struct FreeDocument {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
struct FreeNode {
  void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
struct FreeMemory {
  void operator()(xmlChar* memory) const { xmlFree(memory); }
};
struct FreeBuffer {
  void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};
using DocumentPtr = std::unique_ptr<xmlDoc, FreeDocument>;
using NodePtr = std::unique_ptr<xmlNode, FreeNode>;
using MemoryPtr = std::unique_ptr<xmlChar, FreeMemory>;
using BufferPtr = std::unique_ptr<xmlBuffer, FreeBuffer>;

// No network, no external entities or DTDs, no entity substitution into the tree and libxml2's
// size limits kept: a feed is input from anyone. White space is kept as the feed wrote it.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// A feed never needs a resource from outside its own bytes; refusing every external load also
// covers any path to one that the parse options leave open.
xmlParserInputPtr RefuseExternalResource(const char*, const char*, xmlParserCtxtPtr) {
  return nullptr;
}

void EnsureParserReady() {
  static const bool ready = [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RefuseExternalResource);
    return true;
  }();
  (void)ready;
}

void IgnoreMessage(void*, const char*, ...) {}
void IgnoreError(void*, xmlErrorPtr) {}

// libxml2 prints what it dislikes on stderr unless a thread says otherwise; nothing here shows
// parse errors to anyone, so they are silenced for the span of one call into the library.
class QuietErrors {
public:
  QuietErrors()
      : generic_(xmlGenericError),
        genericContext_(xmlGenericErrorContext),
        structured_(xmlStructuredError),
        structuredContext_(xmlStructuredErrorContext) {
    xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
    xmlSetStructuredErrorFunc(nullptr, IgnoreError);
  }
  ~QuietErrors() {
    xmlSetGenericErrorFunc(genericContext_, generic_);
    xmlSetStructuredErrorFunc(structuredContext_, structured_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

private:
  xmlGenericErrorFunc generic_;
  void* genericContext_;
  xmlStructuredErrorFunc structured_;
  void* structuredContext_;
};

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

const xmlChar* Chars(const std::string& text) { return BAD_CAST text.c_str(); }
std::string_view View(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

std::u16string WideCut(std::string_view narrow, std::size_t limit) {
  return limit == std::numeric_limits<std::size_t>::max() ? ToWide(narrow)
                                                          : ToWide(narrow, limit + 1);
}

// Enough UTF-8 bytes to give `limit` UTF-16 code units: no code unit takes more than three.
std::size_t BytesFor(std::size_t limit) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  return limit >= kMax / 3 - 1 ? kMax : 3 * (limit + 1);
}

// ---- The declaration and the look of a file ----

// The words looked for are ASCII, so they read the same in a text of any code-unit width.
template <typename Char>
std::size_t FindWord(std::basic_string_view<Char> text, std::string_view word,
                     std::size_t from = 0) {
  const std::basic_string<Char> units(word.begin(), word.end());
  return text.find(units, from);
}

struct DeclarationSpan {
  std::size_t start = std::string_view::npos;
  std::size_t end = std::string_view::npos;  // just past "?>"; npos when never closed
};

template <typename Char>
DeclarationSpan FindDeclaration(std::basic_string_view<Char> text) {
  constexpr std::string_view kStart = "<?xml ";
  constexpr std::string_view kEnd = "?>";
  DeclarationSpan span;
  span.start = FindWord(text, kStart);
  if (span.start == std::string_view::npos) return span;
  const std::size_t close = FindWord(text, kEnd, span.start + kStart.size());
  if (close != std::string_view::npos) span.end = close + kEnd.size();
  return span;
}

// The test is loose on purpose: an error page that mentions "rss" passes and is left to the
// parser and to the readers' check of the root element.
template <typename Char>
bool LooksLikeXml(std::basic_string_view<Char> text) {
  const DeclarationSpan declaration = FindDeclaration(text);
  if (declaration.start != std::string_view::npos) {
    return declaration.end != std::string_view::npos;
  }
  constexpr std::array<std::string_view, 4> kRootWords = {"rdf:RDF", "rss", "feed", "opml"};
  for (std::string_view word : kRootWords) {
    if (FindWord(text, word) != std::string_view::npos) return true;
  }
  return false;
}

std::optional<bool> Utf16IsBigEndian(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("<\0", 2))) return false;
  if (bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0<", 2))) return true;
  return std::nullopt;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
  }
  return text;
}

// A UTF-16 file read as 8-bit text would hide its declaration behind zero bytes, so it is
// looked at in its own code units. Every other file is searched as bytes: an ASCII byte is the
// same character whatever the encoding around it, and no other byte can be part of a word.
template <typename Check>
bool InCodeUnits(std::string_view bytes, Check check) {
  if (const std::optional<bool> bigEndian = Utf16IsBigEndian(bytes)) {
    const std::u16string text = DecodeUtf16(bytes, *bigEndian);
    return check(std::u16string_view(text));
  }
  return check(bytes);
}

// A file is read from its start as far as the pre-check needs, and the parser takes what was read
// and then the rest of the file as it goes: a large feed is never held whole beside its tree.
class FeedFile {
public:
  explicit FeedFile(const std::filesystem::path& path)
      : in_(path, std::ios::binary | std::ios::ate) {
    if (!in_) return;
    sizeOnDisk_ = static_cast<std::size_t>(std::max<std::streamoff>(in_.tellg(), 0));
    in_.seekg(0);
  }

  bool IsOpen() const { return in_.is_open(); }
  std::string_view Head() const { return head_; }

  // Reads on until the head holds `size` bytes or the file ends; false on a read error.
  bool ReadHead(std::size_t size) {
    const std::size_t start = head_.size();
    if (size <= start) return !in_.bad();
    head_.resize(size);
    in_.read(head_.data() + start, static_cast<std::streamsize>(size - start));
    head_.resize(start + static_cast<std::size_t>(in_.gcount()));
    return !in_.bad();
  }

  // Reads the whole file by its size in one go, and on if it grew meanwhile.
  bool ReadAll() {
    if (!ReadHead(sizeOnDisk_)) return false;
    while (in_) {
      if (!ReadHead(head_.size() + kGrowth)) return false;
    }
    return true;
  }

  // The parser's read callback: the head first, then the rest of the file.
  static int Read(void* context, char* buffer, int length) {
    auto& file = *static_cast<FeedFile*>(context);
    const auto wanted = static_cast<std::size_t>(std::max(length, 0));
    if (file.handedOver_ < file.head_.size()) {
      const std::size_t count = std::min(wanted, file.head_.size() - file.handedOver_);
      std::copy_n(file.head_.data() + file.handedOver_, count, buffer);
      file.handedOver_ += count;
      return static_cast<int>(count);
    }
    if (!file.in_) return file.in_.bad() ? -1 : 0;
    file.in_.read(buffer, static_cast<std::streamsize>(wanted));
    return file.in_.bad() ? -1 : static_cast<int>(file.in_.gcount());
  }

private:
  static constexpr std::size_t kGrowth = 64 * 1024;

  std::ifstream in_;
  std::size_t sizeOnDisk_ = 0;
  std::string head_;
  std::size_t handedOver_ = 0;
};

// Feeds declare themselves in their first line, so this much nearly always settles the pre-check.
constexpr std::size_t kPreCheckHead = 64 * 1024;

// The test is loose on purpose (see LooksLikeXml). Only a declaration closed within the head
// settles it early; without one, a "<?xml " further on could still fail the file, so then the
// whole file is looked at.
bool PassesPreCheck(FeedFile& file) {
  if (!file.IsOpen() || !file.ReadHead(kPreCheckHead)) return false;
  const auto declarationClosed = [](auto text) {
    return FindDeclaration(text).end != std::string_view::npos;
  };
  if (InCodeUnits(file.Head(), declarationClosed)) return true;
  return file.ReadAll() && InCodeUnits(file.Head(), [](auto text) { return LooksLikeXml(text); });
}

// Decoded text is handed over piece by piece like a file: given a memory buffer, libxml2 would
// first copy all of it.
int ReadFromMemory(void* context, char* buffer, int length) {
  auto& rest = *static_cast<std::string_view*>(context);
  const std::size_t count = std::min(rest.size(), static_cast<std::size_t>(std::max(length, 0)));
  std::copy_n(rest.data(), count, buffer);
  rest.remove_prefix(count);
  return static_cast<int>(count);
}

// `encoding` overrides the document's declaration; null follows it.
DocumentPtr Parse(xmlInputReadCallback read, void* source, const char* encoding) {
  QuietErrors quiet;
  return DocumentPtr(xmlReadIO(read, nullptr, source, nullptr, encoding, kParseOptions));
}

// ---- Reading the tree ----

xmlNode* AsNode(xmlDoc* document) { return reinterpret_cast<xmlNode*>(document); }

bool MayHaveChildren(const xmlNode* node) {
  return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE;
}

std::string QualifiedName(const xmlNs* ns, const xmlChar* name) {
  std::string qualified;
  if (ns && ns->prefix) {
    qualified = View(ns->prefix);
    qualified += ':';
  }
  qualified += View(name);
  return qualified;
}

// The name as written, prefix included. Most names have no prefix and are converted where they
// stand.
std::u16string WideQualifiedName(const xmlNs* ns, const xmlChar* name, std::size_t limit) {
  return ns && ns->prefix ? WideCut(QualifiedName(ns, name), limit) : WideCut(View(name), limit);
}

std::u16string AttributeName(const xmlAttr* attribute) {
  return WideQualifiedName(attribute->ns, attribute->name, XmlDocument::kNameLimit);
}

std::u16string DomName(const xmlNode* node, std::size_t limit) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
      return WideQualifiedName(node->ns, node->name, limit);
    case XML_TEXT_NODE:
      return WideCut("#text", limit);
    case XML_CDATA_SECTION_NODE:
      return WideCut("#cdata-section", limit);
    case XML_COMMENT_NODE:
      return WideCut("#comment", limit);
    case XML_DOCUMENT_NODE:
      return WideCut("#document", limit);
    default:  // processing instruction target, entity or document type name
      return WideCut(View(node->name), limit);
  }
}

// Collects character data the way a DOM's text property does, expanding the document's own
// internal entities; external ones are never loaded and give nothing. Expansion is bounded twice:
// by the length wanted and by the number of nodes visited, since a few hundred bytes of entity
// declarations can stand for a billion nodes that hold no text at all.
class CharacterData {
public:
  explicit CharacterData(std::size_t byteLimit) : byteLimit_(byteLimit) {}

  void AddSiblings(const xmlNode* first) {
    for (const xmlNode* node = first; node && !Full(); node = node->next) Add(node);
  }

  void Add(const xmlNode* node) {
    if (Full()) return;
    ++visited_;
    switch (node->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        text_ += View(node->content).substr(0, byteLimit_ - text_.size());
        break;
      case XML_ELEMENT_NODE:
        AddSiblings(node->children);
        break;
      case XML_ENTITY_REF_NODE:
        AddEntity(node);
        break;
      default:  // comments and processing instructions are markup, not text
        break;
    }
  }

  std::string Take() { return std::move(text_); }

private:
  static constexpr std::size_t kMaxVisitedNodes = 1'000'000;

  bool Full() const { return text_.size() >= byteLimit_ || visited_ >= kMaxVisitedNodes; }

  void AddEntity(const xmlNode* reference) {
    const xmlEntity* entity = xmlGetDocEntity(reference->doc, reference->name);
    if (entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY) AddSiblings(entity->children);
  }

  std::size_t byteLimit_;
  std::size_t visited_ = 0;
  std::string text_;
};

std::string TextOf(const xmlNode* node, std::size_t byteLimit) {
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return std::string(View(node->content).substr(0, byteLimit));
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_ENTITY_REF_NODE: {
      if (node->type != XML_ENTITY_REF_NODE && node->children &&
          node->children->type == XML_ELEMENT_NODE) {
        return {};
      }
      CharacterData text(byteLimit);
      if (node->type == XML_ENTITY_REF_NODE) {
        text.Add(node);
      } else {
        text.AddSiblings(node->children);
      }
      return text.Take();
    }
    default:
      return {};
  }
}

// Nearly every element a reader asks for, and nearly every attribute, holds one text or CDATA
// node and nothing else; its content is taken as it stands instead of being gathered into a copy
// first.
const xmlChar* SoleCharacterData(const xmlNode* children) {
  if (!children || children->next) return nullptr;
  const bool characterData =
      children->type == XML_TEXT_NODE || children->type == XML_CDATA_SECTION_NODE;
  return characterData ? children->content : nullptr;
}

// The character data of the attribute, the document's own entities expanded.
std::u16string AttributeValue(const xmlAttr* attribute, std::size_t limit) {
  if (const xmlChar* text = SoleCharacterData(attribute->children)) {
    return WideCut(View(text), limit);
  }
  CharacterData value(BytesFor(limit));
  value.AddSiblings(attribute->children);
  return WideCut(value.Take(), limit);
}

// Nearly every attribute name is plain ASCII without a prefix, and a stored feed asks for
// thousands of them: those compare in place, without a wide copy. None when the quick answer does
// not apply.
std::optional<bool> QuickSameName(const xmlAttr* attribute, std::u16string_view name) {
  const std::string_view written = View(attribute->name);
  const auto isAscii = [](auto text) {
    return std::all_of(text.begin(), text.end(), [](auto unit) { return unit >= 0 && unit < 0x80; });
  };
  if ((attribute->ns && attribute->ns->prefix) || written.size() > XmlDocument::kNameLimit ||
      !isAscii(written) || !isAscii(name)) {
    return std::nullopt;
  }
  return std::equal(written.begin(), written.end(), name.begin(), name.end(), [](char a, char16_t b) {
    return FoldAsciiCase(static_cast<char16_t>(a)) == FoldAsciiCase(b);
  });
}

const xmlAttr* FindAttributeNode(const xmlNode* element, std::u16string_view name) {
  for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
    if (const std::optional<bool> same = QuickSameName(attribute, name)) {
      if (*same) return attribute;
      continue;
    }
    if (SameName(AttributeName(attribute), name)) return attribute;
  }
  return nullptr;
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

// ---- Building ----

bool IsXmlName(const std::string& name) {
  return !name.empty() && xmlValidateName(Chars(name), 0) == 0;
}

// Written raw, these would make the saved file unreadable: XML 1.0 cannot carry them even as
// character references. Lone surrogates become U+FFFD on the way to UTF-8.
std::u16string WithXmlCharactersOnly(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& unit : result) {
    const bool allowed =
        unit >= 0x20 ? unit < 0xFFFE : unit == u'\t' || unit == u'\n' || unit == u'\r';
    if (!allowed) unit = u'\uFFFD';
  }
  return result;
}

}  // namespace

struct XmlDocument::Content {
  DocumentPtr document;
  std::optional<std::string> declaredEncoding;
  // A built document holds no text between its elements, so indenting it on save changes
  // nothing a reader sees; a loaded one is written as it came.
  bool built = false;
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
    if (path.empty()) return false;
    FeedFile file(path);
    if (!PassesPreCheck(file)) return false;
    DocumentPtr document = Parse(FeedFile::Read, &file, nullptr);
    if (!document) return false;
    std::optional<std::string> declared;
    if (document->encoding) declared = std::string(View(document->encoding));
    content_.reset(new Content{std::move(document), std::move(declared), false});
    return true;
  });
}

bool XmlDocument::LoadText(std::u16string_view text) {
  return Guarded(false, [&] {
    content_.reset();
    const DeclarationSpan declaration = FindDeclaration(text);
    if (declaration.end != std::string_view::npos) text.remove_prefix(declaration.end);
    const std::string narrow = ToNarrow(text);
    if (narrow.empty()) return false;
    std::string_view rest = narrow;
    DocumentPtr document = Parse(ReadFromMemory, &rest, "UTF-8");
    if (!document) return false;
    content_.reset(new Content{std::move(document), std::nullopt, false});
    return true;
  });
}

bool XmlDocument::Save(const std::filesystem::path& path, FileAccess access) const {
  return Guarded(false, [&] {
    if (!content_ || path.empty()) return false;
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) return false;
    xmlDoc* document = content_->document.get();
    xmlChar* memory = nullptr;
    int size = 0;
    {
      QuietErrors quiet;
      // The document's own encoding, so a stored feed keeps the one it was downloaded in.
      xmlDocDumpFormatMemoryEnc(document, &memory, &size,
                                reinterpret_cast<const char*>(document->encoding),
                                content_->built ? 1 : 0);
    }
    const MemoryPtr bytes(memory);
    if (!bytes || size <= 0) return false;
    return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.get()),
                                                      static_cast<std::size_t>(size)),
                               access);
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

std::u16string XmlDocument::InnerMarkup(XmlNode node, std::size_t limit) const {
  return Guarded(std::u16string(), [&] {
    xmlNode* current = Raw(Owned(node));
    if (!current || !MayHaveChildren(current)) return std::u16string();
    const BufferPtr markup(xmlBufferCreate());
    if (!markup) return std::u16string();
    QuietErrors quiet;
    // Entity references are written as references, never expanded, so the markup grows with the
    // document's own bytes only; children past what the limit keeps are not written at all.
    for (xmlNode* child = current->children;
         child && static_cast<std::size_t>(xmlBufferLength(markup.get())) < BytesFor(limit);
         child = child->next) {
      if (xmlNodeDump(markup.get(), content_->document.get(), child, 0, 0) < 0) {
        return std::u16string();
      }
    }
    return WideCut(View(xmlBufferContent(markup.get())), limit);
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
    const std::string narrow = ToNarrow(name);
    if (!target || !IsXmlName(narrow)) return XmlNode();
    xmlDoc* document = content_->document.get();
    // A second root would make the saved file unreadable.
    const bool accepts = target->type == XML_ELEMENT_NODE ||
                         (target->type == XML_DOCUMENT_NODE && !xmlDocGetRootElement(document));
    if (!accepts) return XmlNode();
    NodePtr element(xmlNewDocNode(document, nullptr, Chars(narrow), nullptr));
    if (!element || !xmlAddChild(target, element.get())) return XmlNode();
    return Wrap(element.release());
  });
}

bool XmlDocument::SetAttribute(XmlNode node, std::u16string_view name, const OptionalText& value) {
  return Guarded(false, [&] {
    xmlNode* element = Raw(Owned(node));
    const std::string narrowName = ToNarrow(name);
    if (!element || element->type != XML_ELEMENT_NODE || !value || !IsXmlName(narrowName)) {
      return false;
    }
    const std::string narrowValue = ToNarrow(WithXmlCharactersOnly(*value));
    // Names compare without case everywhere else, so a second attribute differing only in case
    // would never be read back: the first one would win.
    if (const xmlAttr* existing = FindAttributeNode(element, name)) {
      return xmlSetNsProp(element, existing->ns, existing->name, Chars(narrowValue)) != nullptr;
    }
    return xmlSetProp(element, Chars(narrowName), Chars(narrowValue)) != nullptr;
  });
}

}  // namespace tw
