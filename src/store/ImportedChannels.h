#pragma once

// An OPML file that the user imports, or the built-in catalog, read as a channels file is read
// but into a list of its own: the channels join the store only when they are merged later, and
// nothing else of the file ever reaches the store.

#include <string_view>

#include "Category.h"

namespace tw {

class ChannelStore;
class PasswordProtector;

// Empties `parsed` and reads the text into it. The settings in the text's head (a channels file
// of this program carries the filter, the sort, the interval...) are read into a scratch copy of
// the store's and dropped: looking at a file, or importing it, adds channels and nothing else.
// False, with nothing parsed, when the text does not load or is no OPML document.
bool ReadImportedChannels(std::u16string_view text, CategoryList& parsed, const ChannelStore& store,
                          PasswordProtector& passwords);
// The same for the bytes of an OPML file, decoded as the file itself declares: exports from other
// programs come in any encoding.
bool ReadImportedFile(std::string_view bytes, CategoryList& parsed, const ChannelStore& store,
                      PasswordProtector& passwords);

}  // namespace tw
