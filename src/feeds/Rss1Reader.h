#pragma once

#include "FeedContent.h"
#include "XmlDocument.h"

namespace tw {

// A document whose root is "rdf:RDF": "channel", "image" and "item" are siblings under the root.
// Nothing is taken from "channel", not even its language.
void ReadRss1(const XmlDocument& document, XmlNode root, FeedContent& content);

}  // namespace tw
