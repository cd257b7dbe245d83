#pragma once

#include "FeedContent.h"
#include "XmlDocument.h"

namespace tw {

// A document whose root is "rss": the image, the encoding implied by the language and the items
// of its first element child when that is "channel"; nothing else is looked at.
void ReadRss2(const XmlDocument& document, XmlNode root, FeedContent& content);

// An "image" element of either RSS dialect: address and size of the channel's picture. A second
// one overwrites what the first set.
void ReadRssImage(const XmlDocument& document, XmlNode image, FeedContent& content);

}  // namespace tw
