#include "Rss1Reader.h"

#include <array>
#include <string>

#include "FeedItemRules.h"
#include "Rss2Reader.h"
#include "XmlWalk.h"

namespace tw {

namespace {

// Names of other vocabularies match only as written, prefix included.
constexpr std::array<ItemChild, 6> kItemChildren = {{
    {u"title", ItemField::Title},
    {u"link", ItemField::Link},
    {u"pubDate", ItemField::Date},
    // Dublin Core is how RSS 1.0 dates its items; "pubDate" is borrowed from RSS 2.0.
    {u"dc:date", ItemField::FallbackDate},
    {u"description", ItemField::Description},
    {u"enclosure", ItemField::Enclosure},
}};

// The channel element describes the feed; its items are listed elsewhere.
void ReadRss1Channel(const XmlDocument& document, XmlNode channel, FeedContent& content) {
  ForEachChildElement(document, channel, [&](XmlNode child) {
    if (SameName(document.NodeName(child), u"title")) ReadFeedTitle(document, child, content);
  });
}

}  // namespace

void ReadRss1(const XmlDocument& document, XmlNode root, FeedContent& content) {
  ForEachChildElement(document, root, [&](XmlNode child) {
    const std::u16string name = document.NodeName(child);
    if (SameName(name, u"item")) {
      AppendFeedItem(document, child, kItemChildren, content);
    } else if (SameName(name, u"image")) {
      ReadRssImage(document, child, content);
    } else if (SameName(name, u"channel")) {
      ReadRss1Channel(document, child, content);
    }
  });
}

}  // namespace tw
