#pragma once

// Building a document element by element and writing it to its file, for the XML files of this
// folder.

#include <libxml/tree.h>

#include <filesystem>
#include <string_view>

#include "AtomicFile.h"

namespace tw {

// Appends a new element as the last child of an element, or as the root of a document that has
// none. Null when the name is not an XML name or the parent takes no such child.
xmlNode* AppendElementNode(xmlNode* parent, std::u16string_view name);
// Sets the attribute, replacing the value of one whose name differs only in case. Characters that
// XML cannot carry become U+FFFD. False for a node that is no element or a name that is no XML
// name.
bool SetElementAttribute(xmlNode* element, std::u16string_view name, std::u16string_view value);

// Writes the document in its own encoding, with its declaration and, when `indent`, one element
// to a line. Creates the folder when it is missing and replaces the file only once the whole
// document is on the disk.
bool SaveDocument(xmlDoc* document, const std::filesystem::path& path, FileAccess access,
                  bool indent);

}  // namespace tw
