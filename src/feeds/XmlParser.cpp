#include "XmlParser.h"

#include <algorithm>
#include <string>

#include "Text.h"
#include "XmlBytes.h"

namespace tw {

namespace {

// No network, no external entities or DTDs, no entity substitution into the tree and libxml2's
// size limits kept: a feed is input from anyone. White space is kept as the feed wrote it.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// A feed never needs a resource from outside its own bytes; refusing every external load also
// covers any path to one that the parse options leave open.
xmlParserInputPtr RefuseExternalResource(const char*, const char*, xmlParserCtxtPtr) {
  return nullptr;
}

void IgnoreMessage(void*, const char*, ...) {}
void IgnoreError(void*, xmlErrorPtr) {}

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

}  // namespace

void EnsureParserReady() {
  static const bool ready = [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RefuseExternalResource);
    return true;
  }();
  (void)ready;
}

QuietErrors::QuietErrors()
    : generic_(xmlGenericError),
      genericContext_(xmlGenericErrorContext),
      structured_(xmlStructuredError),
      structuredContext_(xmlStructuredErrorContext) {
  xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
  xmlSetStructuredErrorFunc(nullptr, IgnoreError);
}

QuietErrors::~QuietErrors() {
  xmlSetGenericErrorFunc(genericContext_, generic_);
  xmlSetStructuredErrorFunc(structuredContext_, structured_);
}

DocumentPtr ParseFile(const std::filesystem::path& path) {
  if (path.empty()) return nullptr;
  FeedFile file(path);
  if (!PassesPreCheck(file)) return nullptr;
  return Parse(FeedFile::Read, &file, Utf32EncodingName(file.Head()));
}

DocumentPtr ParseBytes(std::string_view bytes) {
  if (!BytesPassPreCheck(bytes)) return nullptr;
  const char* encoding = Utf32EncodingName(bytes);
  return Parse(ReadFromMemory, &bytes, encoding);
}

DocumentPtr ParseText(std::u16string_view text) {
  const DeclarationSpan declaration = FindDeclaration(text);
  if (declaration.end != std::string_view::npos) text.remove_prefix(declaration.end);
  const std::string narrow = ToNarrow(text);
  if (narrow.empty()) return nullptr;
  std::string_view rest = narrow;
  return Parse(ReadFromMemory, &rest, "UTF-8");
}

}  // namespace tw
