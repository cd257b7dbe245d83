#pragma once

// The channels file is OPML 1.0 with the program's own settings in "head" and its own attributes
// on the channel outlines. One reader serves the channels file, imported OPML files and the
// built-in catalog; one writer makes the channels file.

#include "Category.h"
#include "ChannelStore.h"
#include "PasswordProtector.h"
#include "XmlDocument.h"

namespace tw {

// False, with nothing read, when the root element is not "opml". Categories and channels are
// appended to `target`; the head settings and the ID counter go to `store` (an import reads into
// a scratch store of its own, see ImportedChannels). Names match in any letter case, folders
// below a category are flattened into it, and channel outlines directly under "body" go to the
// "Default" category.
// A channel whose "ID" reads as 0 or less gets a fresh ID once the whole document is read, so
// that it cannot take an ID that a later outline carries; one without "ID" keeps 0.
bool ReadChannelsFile(const XmlDocument& document, CategoryList& target, ChannelStore& store,
                      PasswordProtector& passwords);

// Builds the whole store into a document started with NewDocument. False only when the root
// cannot be made. A password is written only sealed: when it cannot be sealed it is left out. A
// sealed one that did not open is written as it was read.
bool WriteChannelsFile(XmlDocument& document, const ChannelStore& store,
                       PasswordProtector& passwords);

}  // namespace tw
