#include "XmlWriter.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "Text.h"
#include "XmlChars.h"
#include "XmlParser.h"
#include "XmlTree.h"

namespace tw {

namespace {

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

xmlNode* AppendElementNode(xmlNode* parent, std::u16string_view name) {
  const std::string narrow = ToNarrow(name);
  if (!IsXmlName(narrow)) return nullptr;
  xmlDoc* document = parent->doc;
  // A second root would make the saved file unreadable.
  const bool accepts = parent->type == XML_ELEMENT_NODE ||
                       (parent->type == XML_DOCUMENT_NODE && !xmlDocGetRootElement(document));
  if (!accepts) return nullptr;
  NodePtr element(xmlNewDocNode(document, nullptr, Chars(narrow), nullptr));
  if (!element || !xmlAddChild(parent, element.get())) return nullptr;
  return element.release();
}

bool SetElementAttribute(xmlNode* element, std::u16string_view name, std::u16string_view value) {
  const std::string narrowName = ToNarrow(name);
  if (element->type != XML_ELEMENT_NODE || !IsXmlName(narrowName)) return false;
  const std::string narrowValue = ToNarrow(WithXmlCharactersOnly(value));
  // Names compare without case everywhere else, so a second attribute differing only in case
  // would never be read back: the first one would win.
  if (const xmlAttr* existing = FindAttributeNode(element, name)) {
    return xmlSetNsProp(element, existing->ns, existing->name, Chars(narrowValue)) != nullptr;
  }
  return xmlSetProp(element, Chars(narrowName), Chars(narrowValue)) != nullptr;
}

bool SaveDocument(xmlDoc* document, const std::filesystem::path& path, FileAccess access,
                  bool indent) {
  if (path.empty()) return false;
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (error) return false;
  xmlChar* memory = nullptr;
  int size = 0;
  {
    QuietErrors quiet;
    // The document's own encoding, so a stored feed keeps the one it was downloaded in.
    xmlDocDumpFormatMemoryEnc(document, &memory, &size,
                              reinterpret_cast<const char*>(document->encoding), indent ? 1 : 0);
  }
  const MemoryPtr bytes(memory);
  if (!bytes || size <= 0) return false;
  return WriteFileAtomically(
      path,
      std::string_view(reinterpret_cast<const char*>(bytes.get()), static_cast<std::size_t>(size)),
      access);
}

}  // namespace tw
