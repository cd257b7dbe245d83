#include "XmlTree.h"

#include <libxml/entities.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "XmlChars.h"
#include "XmlDocument.h"
#include "XmlParser.h"
#include "XmlWalk.h"

namespace tw {

namespace {

// The name as written, prefix included. Most names have no prefix and are converted where they
// stand.
std::u16string WideQualifiedName(const xmlNs* ns, const xmlChar* name, std::size_t limit) {
  return ns && ns->prefix ? WideCut(QualifiedName(ns, name), limit) : WideCut(View(name), limit);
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

constexpr std::string_view kXhtmlNamespace = "http://www.w3.org/1999/xhtml";

// A prefix bound to XHTML: written out of its document, "<h:p>" is no HTML element to a page view.
bool IsPrefixedXhtml(const xmlNs* ns) {
  return ns && ns->prefix && View(ns->href) == kXhtmlNamespace;
}

// Visits every element of the siblings and of their subtrees, parents before their children.
template <typename Node, typename Visit>
void VisitElements(Node* first, const Visit& visit) {
  for (Node* node = first; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    visit(node);
    VisitElements(node->children, visit);
  }
}

bool UsesXhtmlPrefix(const xmlNode* element) {
  if (IsPrefixedXhtml(element->ns)) return true;
  for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
    if (IsPrefixedXhtml(attribute->ns)) return true;
  }
  return false;
}

bool HasPrefixedXhtml(const xmlNode* first) {
  bool found = false;
  VisitElements(first, [&](const xmlNode* element) { found = found || UsesXhtmlPrefix(element); });
  return found;
}

void DropXhtmlPrefix(xmlNode* element) {
  if (IsPrefixedXhtml(element->ns)) element->ns = nullptr;
  for (xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
    if (IsPrefixedXhtml(attribute->ns)) attribute->ns = nullptr;
  }
}

void DropXhtmlPrefixDeclarations(xmlNode* element) {
  for (xmlNs** link = &element->nsDef; *link;) {
    xmlNs* declaration = *link;
    if (!IsPrefixedXhtml(declaration)) {
      link = &declaration->next;
      continue;
    }
    *link = declaration->next;
    declaration->next = nullptr;
    xmlFreeNs(declaration);
  }
}

// Every use of an XHTML prefix is dropped before any declaration of one, which nothing refers to
// then.
void UnprefixXhtml(xmlNode* first) {
  VisitElements(first, DropXhtmlPrefix);
  VisitElements(first, DropXhtmlPrefixDeclarations);
}

}  // namespace

std::string QualifiedName(const xmlNs* ns, const xmlChar* name) {
  std::string qualified;
  if (ns && ns->prefix) {
    qualified = View(ns->prefix);
    qualified += ':';
  }
  qualified += View(name);
  return qualified;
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

std::string TextOf(const xmlNode* node, std::size_t byteLimit) {
  if (MayHaveChildren(node) && node->children && node->children->type == XML_ELEMENT_NODE) {
    return {};
  }
  return AllTextOf(node, byteLimit);
}

std::string AllTextOf(const xmlNode* node, std::size_t byteLimit) {
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return std::string(View(node->content).substr(0, byteLimit));
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_ENTITY_REF_NODE: {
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

std::optional<std::string> ChildrenMarkup(xmlNode* node, std::size_t byteLimit) {
  if (!MayHaveChildren(node)) return std::string();
  NodePtr copy;
  if (node->type == XML_ELEMENT_NODE && HasPrefixedXhtml(node->children)) {
    // The copy is of the node itself, so that the declarations its children rely on stay out of
    // what is written; only the copy loses its prefixes, the document keeps them.
    copy.reset(xmlDocCopyNode(node, node->doc, 1));
    if (!copy) return std::nullopt;
    UnprefixXhtml(copy->children);
    node = copy.get();
  }
  const BufferPtr markup(xmlBufferCreate());
  if (!markup) return std::nullopt;
  QuietErrors quiet;
  // Entity references are written as references, never expanded, so the markup grows with the
  // document's own bytes only; children past what the limit keeps are not written at all.
  for (xmlNode* child = node->children;
       child && static_cast<std::size_t>(xmlBufferLength(markup.get())) < byteLimit;
       child = child->next) {
    if (xmlNodeDump(markup.get(), node->doc, child, 0, 0) < 0) return std::nullopt;
  }
  return std::string(View(xmlBufferContent(markup.get())));
}

std::u16string AttributeValue(const xmlAttr* attribute, std::size_t limit) {
  if (const xmlChar* text = SoleCharacterData(attribute->children)) {
    return WideCut(View(text), limit);
  }
  CharacterData value(BytesFor(limit));
  value.AddSiblings(attribute->children);
  return WideCut(value.Take(), limit);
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

}  // namespace tw
