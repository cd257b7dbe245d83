/*
 * Picks the dialect from the root name with its prefix as written, so "atom:feed" gives Unknown.
 */
#include "FeedKind.h"

#include "Text.h"

namespace tw {

FeedKind DocumentKind(std::u16string_view rootName) {
  if (SameText(rootName, u"rdf:RDF")) return FeedKind::Rss1;
  if (SameText(rootName, u"rss")) return FeedKind::Rss2;
  if (SameText(rootName, u"feed")) return FeedKind::Atom;
  return FeedKind::Unknown;
}

}  // namespace tw
