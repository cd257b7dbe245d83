#pragma once

#include <string_view>

namespace tw {

// The kind of a feed, decided by the name of its root element.
enum class FeedKind : int { Unknown = 0, Rss1 = 1, Rss2 = 2, Atom = 3 };

// "rdf:RDF" is RSS 1.0, "rss" RSS 2.0, "feed" Atom, regardless of case.
FeedKind DocumentKind(std::u16string_view rootName);

}  // namespace tw
