#pragma once

// An item's link is its identity in the stored feed: the write-back finds the item of an element
// by it, so it has to be the very link the reader gave the item of that element.

#include "FeedKind.h"
#include "Text.h"
#include "XmlDocument.h"

namespace tw {

// The link the reader of that kind gives the item read from the element; absent when it gives
// none, and for a kind that has no reader.
OptionalText ItemLink(const XmlDocument& document, XmlNode element, FeedKind kind);

// The text of an RSS 2.0 guid that is a permalink: "isPermaLink" absent or "true", and the text
// an http or https address. Absent for any other guid.
OptionalText RssPermalink(const XmlDocument& document, XmlNode guid);
// An item that gives no link, or an empty one, is linked by its permalink when it has one.
OptionalText LinkOrPermalink(OptionalText link, OptionalText permalink);

// The href of an Atom link element that points at the entry's own page: "rel" is "alternate" or
// missing, and "type" is an HTML type or missing. Absent for a link to anything else.
OptionalText AtomEntryLinkHref(const XmlDocument& document, XmlNode link);

}  // namespace tw
