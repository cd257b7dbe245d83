/*
 * Fills a FeedContent from an RSS 2.0 tree. ReadRss2 goes from the root to its channel and passes
 * each child it knows to the reader for it, while the table tells AppendFeedItem which item
 * elements to take. All of them write into the caller's content, so a value stays as it was until
 * an element replaces it. ReadRssImage also serves the RSS 1.0 reader.
 */
#include "Rss2Reader.h"

#include <array>
#include <string>
#include <utility>

#include "FeedItemRules.h"
#include "LanguageEncoding.h"
#include "XmlWalk.h"

namespace tw {

namespace {

constexpr std::array<ItemChild, 8> kItemChildren = {{
    {u"title", ItemField::Title},
    {u"link", ItemField::Link},
    {u"guid", ItemField::Guid},
    {u"pubDate", ItemField::Date},
    // Feeds written with Dublin Core date their items as RSS 1.0 does.
    {u"dc:date", ItemField::FallbackDate},
    {u"description", ItemField::Description},
    // Full-text feeds often carry the article here and nothing in "description".
    {u"encoded", ItemField::FallbackDescription, u"http://purl.org/rss/1.0/modules/content/"},
    {u"enclosure", ItemField::Enclosure},
}};

void ReadLanguage(const XmlDocument& document, XmlNode language, FeedContent& content) {
  // A language that implies no encoding leaves the one already in content alone.
  if (OptionalText encoding = LanguageEncoding(document.NodeText(language))) {
    content.encoding = std::move(encoding);
  }
}

}  // namespace

void ReadRss2(const XmlDocument& document, XmlNode root, FeedContent& content) {
  const XmlNode channel = document.FirstElementChild(root);
  // Only the first element child is tried: a channel behind another element is not found, and
  // content stays untouched.
  if (!channel || !SameName(document.NodeName(channel), u"channel")) return;
  ForEachChildElement(document, channel, [&](XmlNode child) {
    const std::u16string name = document.NodeName(child);
    if (SameName(name, u"item")) {
      AppendFeedItem(document, child, kItemChildren, content);
    } else if (SameName(name, u"image")) {
      ReadRssImage(document, child, content);
    } else if (SameName(name, u"language")) {
      ReadLanguage(document, child, content);
    } else if (SameName(name, u"title")) {
      ReadFeedTitle(document, child, content);
    }
  });
}

void ReadRssImage(const XmlDocument& document, XmlNode image, FeedContent& content) {
  // Each child sets only its own value. If a first image gives width 88 and a second only a url,
  // the result is the second's url with width 88.
  ForEachChildElement(document, image, [&](XmlNode child) {
    const std::u16string name = document.NodeName(child);
    if (SameName(name, u"width")) {
      content.image.width = TextToInt(document.NodeText(child));
    } else if (SameName(name, u"height")) {
      content.image.height = TextToInt(document.NodeText(child));
    } else if (SameName(name, u"url")) {
      content.image.url = document.NodeText(child);
      // Set for an empty url element too: it records that the element was met, not that it held an
      // address.
      content.imageUrlRead = true;
    }
  });
}

}  // namespace tw
