#pragma once

// An OPML file that the user imports, or the built-in catalog, read as a channels file is read
// but into a list of its own: the channels join the store only when they are merged later.

#include <string_view>

#include "Category.h"

namespace tw {

class ChannelStore;
class PasswordProtector;

// Empties `parsed` and reads the text into it. Settings in the text's head reach the running
// store, as a channels file's do, except that `nextID` never goes down. False, with nothing
// parsed, when the text does not load or is no OPML document.
bool ReadImportedChannels(std::u16string_view text, CategoryList& parsed, ChannelStore& store,
                          PasswordProtector& passwords);
// The same for the bytes of an OPML file, decoded as the file itself declares: exports from other
// programs come in any encoding.
bool ReadImportedFile(std::string_view bytes, CategoryList& parsed, ChannelStore& store,
                      PasswordProtector& passwords);

}  // namespace tw
