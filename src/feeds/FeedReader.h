#pragma once

#include "FeedContent.h"
#include "FeedKind.h"
#include "XmlDocument.h"

namespace tw {

// Reads a loaded document with the reader its root element names and gives the kind it found;
// an unknown kind reads nothing. A failure partway, such as running out of memory, ends the read
// with the items read so far.
FeedKind ReadFeed(const XmlDocument& document, FeedContent& content);

}  // namespace tw
