#pragma once

// How the readers find an item's link among the elements that may give it.

#include "Text.h"
#include "XmlDocument.h"

namespace tw {

// The text of an RSS 2.0 guid that is a permalink: "isPermaLink" absent or "true", and the text
// an http or https address. Absent for any other guid.
OptionalText RssPermalink(const XmlDocument& document, XmlNode guid);
// An item that gives no link, or an empty one, is linked by its permalink when it has one.
OptionalText LinkOrPermalink(OptionalText link, OptionalText permalink);

// The href of an Atom link element that points at the entry's own page: "rel" is "alternate" or
// missing, and "type" is an HTML type or missing. Absent for a link to anything else.
OptionalText AtomEntryLinkHref(const XmlDocument& document, XmlNode link);

}  // namespace tw
