#pragma once

// libxml2 as the feeds library uses it, for reading and writing alike: one owner for each of its
// handles, its messages silenced, and every parse run with the same options. Only the XML files
// of this folder include it.

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <filesystem>
#include <memory>
#include <string_view>

namespace tw {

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

// Readies the library once for the whole process, before the first document of any thread.
void EnsureParserReady();

// libxml2 prints what it dislikes on stderr unless a thread says otherwise; nothing here shows
// parse errors to anyone, so they are silenced for the span of one call into the library.
class QuietErrors {
public:
  QuietErrors();
  ~QuietErrors();
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

private:
  xmlGenericErrorFunc generic_;
  void* genericContext_;
  xmlStructuredErrorFunc structured_;
  void* structuredContext_;
};

// The document of a file whose bytes look like XML, decoded as its own declaration says; none
// when the file is missing, fails the pre-check or is not well-formed.
DocumentPtr ParseFile(const std::filesystem::path& path);
// The same for a file's bytes already in memory.
DocumentPtr ParseBytes(std::string_view bytes);
// The document of text that is already decoded; its XML declaration is dropped, since the
// encoding it names no longer applies. None for empty or ill-formed text.
DocumentPtr ParseText(std::u16string_view text);

}  // namespace tw
