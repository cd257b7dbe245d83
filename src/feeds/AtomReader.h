#pragma once

#include "FeedContent.h"
#include "XmlDocument.h"

namespace tw {

// A document whose root is "feed": the channel's picture from "icon" and one item per "entry".
// Names carry their prefix as written, so 'atom:entry' is no entry.
void ReadAtom(const XmlDocument& document, XmlNode root, FeedContent& content);

}  // namespace tw
