#include "AtomReader.h"

#include <array>
#include <string>

#include "FeedItemRules.h"
#include "XmlWalk.h"

namespace tw {

namespace {

constexpr std::array<ItemChild, 8> kEntryChildren = {{
    {u"title", ItemField::AtomTitle},
    {u"id", ItemField::Id},
    {u"link", ItemField::AtomLink},
    // "updated" is required of every entry, "published" is not; an entry that breaks the rule
    // still has a date to show.
    {u"updated", ItemField::Date},
    {u"published", ItemField::FallbackDate},
    // An entry may give only a summary.
    {u"content", ItemField::AtomDescription},
    {u"summary", ItemField::AtomFallbackDescription},
    {u"enclosure", ItemField::Enclosure},
}};

}  // namespace

void ReadAtom(const XmlDocument& document, XmlNode root, FeedContent& content) {
  ForEachChildElement(document, root, [&](XmlNode child) {
    const std::u16string name = document.NodeName(child);
    if (SameName(name, u"entry")) {
      AppendFeedItem(document, child, kEntryChildren, content);
    } else if (SameName(name, u"icon")) {
      content.image.url = document.NodeText(child);
      content.imageUrlRead = true;
    } else if (SameName(name, u"title")) {
      ReadFeedTitle(document, child, content);
    }
  });
}

}  // namespace tw
