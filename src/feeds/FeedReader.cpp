#include "FeedReader.h"

#include <exception>

#include "AtomReader.h"
#include "Rss1Reader.h"
#include "Rss2Reader.h"

namespace tw {

namespace {

void ReadByKind(FeedKind kind, const XmlDocument& document, XmlNode root, FeedContent& content) {
  switch (kind) {
    case FeedKind::Rss1:
      ReadRss1(document, root, content);
      break;
    case FeedKind::Rss2:
      ReadRss2(document, root, content);
      break;
    case FeedKind::Atom:
      ReadAtom(document, root, content);
      break;
    case FeedKind::Unknown:
      break;
  }
}

}  // namespace

FeedKind ReadFeed(const XmlDocument& document, FeedContent& content) {
  const XmlNode root = document.FirstElementChild(document.DocumentNode());
  const FeedKind kind = DocumentKind(document.NodeName(root));
  try {
    ReadByKind(kind, document, root, content);
  } catch (const std::exception&) {
    // Every item is appended whole, so the list holds what was read before the failure.
  }
  return kind;
}

}  // namespace tw
