#include "FeedItemRules.h"

#include <cstdint>
#include <string>
#include <utility>

#include "HtmlEscape.h"
#include "ItemLink.h"
#include "XmlWalk.h"

namespace tw {

namespace {

// What a child element would have set had its preferred sibling not been there; settled once
// all children are seen, since the preferred one may come later in the document.
struct Fallbacks {
  bool dated = false;
  OptionalText date;
  bool described = false;
  OptionalText description;
  OptionalText permalink;

  void ApplyTo(FeedItem& item) {
    if (!dated && date) item.SetPubDate(date);
    if (!described && description) item.description = std::move(description);
    item.link = LinkOrPermalink(std::move(item.link), std::move(permalink));
  }
};

std::u16string_view LocalPart(std::u16string_view name) {
  const std::size_t colon = name.find(u':');
  return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

bool IsNamed(const XmlDocument& document, XmlNode node, std::u16string_view name,
             const ItemChild& child) {
  if (child.namespaceUri.empty()) return SameName(name, child.name);
  return SameName(LocalPart(name), child.name) && document.NamespaceUri(node) == child.namespaceUri;
}

const ItemChild* FindChild(const XmlDocument& document, XmlNode node,
                           std::span<const ItemChild> children) {
  const std::u16string name = document.NodeName(node);
  for (const ItemChild& child : children) {
    if (IsNamed(document, node, name, child)) return &child;
  }
  return nullptr;
}

void ReadStateAttributes(const XmlDocument& document, XmlNode element, FeedItem& item) {
  const XmlAttributes attributes = document.Attributes(element);
  if (const OptionalText read =
          document.FindAttribute(attributes, u"tw_wasRead", kAttributeValueLimit)) {
    // Any value other than "yes" marks the item as unread; without the attribute the default, also
    // unread, stands.
    item.read = SameText(std::u16string_view(*read), u"yes");
  }
  if (const OptionalText images =
          document.FindAttribute(attributes, u"tw_embedImages", kAttributeValueLimit)) {
    item.SetEmbeddedImagesFromText(*images);
  }
}

// 1 audio, 2 video, 0 anything else.
std::int32_t MediaKind(std::u16string_view type) {
  if (FindText(type, u"audio/")) return 1;
  if (FindText(type, u"video/")) return 2;
  return 0;
}

// RSS names the address "url", an Atom link "href".
void ReadEnclosure(const XmlDocument& document, XmlNode enclosure, std::u16string_view address,
                   FeedItem& item) {
  const XmlAttributes attributes = document.Attributes(enclosure);
  if (OptionalText url = document.FindAttribute(attributes, address, kAddressLimit)) {
    item.enclosureUrl = std::move(url);
  }
  if (const OptionalText type = document.FindAttribute(attributes, u"type", kAttributeValueLimit)) {
    item.mediaKind = MediaKind(*type);
  }
}

// Atom's podcasts: the first link to an enclosure is the item's, as the first link to its page is.
// One without an address is none, and its type does not count either.
void ReadAtomLink(const XmlDocument& document, XmlNode link, FeedItem& item) {
  const XmlAttributes attributes = document.Attributes(link);
  const OptionalText rel = document.FindAttribute(attributes, u"rel", kAttributeValueLimit);
  if (rel && SameText(std::u16string_view(*rel), u"enclosure")) {
    if (!item.enclosureUrl && document.FindAttribute(attributes, u"href", kAddressLimit)) {
      ReadEnclosure(document, link, u"href", item);
    }
    return;
  }
  if (!item.link) item.link = AtomEntryLinkHref(document, link);
}

// A text cut at the bound may end inside a tag, which would take in whatever a page puts after
// the text; the tag is dropped whole.
std::u16string WithoutCutTag(std::u16string text) {
  if (text.size() < kDescriptionLimit) return text;
  const std::size_t open = text.rfind(u'<');
  if (open != std::u16string::npos && text.find(u'>', open) == std::u16string::npos) {
    text.resize(open);
  }
  return text;
}

std::u16string Description(const XmlDocument& document, XmlNode element) {
  return WithoutCutTag(document.NodeText(element, kDescriptionLimit));
}

// XHTML content is one "div" wrapped around the markup, there to carry the XHTML namespace; the
// wrapper is no part of the content. Any prefix it is written with counts.
bool IsDiv(std::u16string_view name) { return SameName(LocalPart(name), u"div"); }

enum class AtomTextType { Text, Html, Xhtml, Other };

// An absent type is taken for HTML, as the feeds that leave it out mostly mean.
AtomTextType TypeOf(const XmlDocument& document, XmlNode element) {
  const OptionalText type =
      document.FindAttribute(document.Attributes(element), u"type", kAttributeValueLimit);
  if (!type) return AtomTextType::Html;
  const std::u16string_view written(*type);
  if (SameText(written, u"text")) return AtomTextType::Text;
  if (SameText(written, u"html")) return AtomTextType::Html;
  if (SameText(written, u"xhtml")) return AtomTextType::Xhtml;
  return AtomTextType::Other;
}

XmlNode XhtmlRoot(const XmlDocument& document, XmlNode element) {
  XmlNode div;
  ForEachChildElement(document, element, [&](XmlNode child) {
    if (!div && IsDiv(document.NodeName(child))) div = child;
  });
  return div ? div : element;
}

std::u16string AtomText(const XmlDocument& document, XmlNode element) {
  switch (TypeOf(document, element)) {
    case AtomTextType::Xhtml:
      return WithoutCutTag(document.InnerMarkup(XhtmlRoot(document, element), kDescriptionLimit));
    case AtomTextType::Text:
      // Plain text that mentions a tag shows the tag as written.
      return EscapeHtml(document.NodeText(element, kDescriptionLimit));
    case AtomTextType::Html:
    case AtomTextType::Other:
      break;
  }
  return Description(document, element);
}

// Titles are shown as plain text, so XHTML gives its text, not its markup.
std::u16string AtomTitle(const XmlDocument& document, XmlNode element) {
  if (TypeOf(document, element) != AtomTextType::Xhtml) return document.NodeText(element);
  return document.AllText(XhtmlRoot(document, element));
}

void ReadChild(const XmlDocument& document, XmlNode child, ItemField field, FeedItem& item,
               Fallbacks& fallbacks) {
  switch (field) {
    case ItemField::Title:
      item.title = document.NodeText(child);
      break;
    case ItemField::AtomTitle:
      item.title = AtomTitle(document, child);
      break;
    case ItemField::Link:
      item.link = document.NodeText(child);
      break;
    case ItemField::Guid:
      item.guid = document.NodeText(child);
      fallbacks.permalink = RssPermalink(document, child);
      break;
    case ItemField::Id:
      item.guid = document.NodeText(child);
      break;
    case ItemField::AtomLink:
      ReadAtomLink(document, child, item);
      break;
    case ItemField::Date:
      fallbacks.dated = true;
      item.SetPubDate(document.NodeText(child));
      break;
    case ItemField::FallbackDate:
      fallbacks.date = document.NodeText(child);
      break;
    case ItemField::Description:
      fallbacks.described = true;
      item.description = Description(document, child);
      break;
    case ItemField::FallbackDescription:
      fallbacks.description = Description(document, child);
      break;
    case ItemField::AtomDescription:
      fallbacks.described = true;
      item.description = AtomText(document, child);
      break;
    case ItemField::AtomFallbackDescription:
      fallbacks.description = AtomText(document, child);
      break;
    case ItemField::Enclosure:
      ReadEnclosure(document, child, u"url", item);
      break;
  }
}

// What the write-back tells items apart by; the rest is the bulk of a feed.
bool TellsApart(ItemField field) {
  switch (field) {
    case ItemField::Description:
    case ItemField::FallbackDescription:
    case ItemField::AtomDescription:
    case ItemField::AtomFallbackDescription:
    case ItemField::Enclosure:
      return false;
    case ItemField::Title:
    case ItemField::AtomTitle:
    case ItemField::Link:
    case ItemField::Guid:
    case ItemField::Id:
    case ItemField::AtomLink:
    case ItemField::Date:
    case ItemField::FallbackDate:
      break;
  }
  return true;
}

std::unique_ptr<FeedItem> ReadFeedItem(const XmlDocument& document, XmlNode element,
                                       std::span<const ItemChild> children, bool identitiesOnly) {
  auto item = std::make_unique<FeedItem>();
  ReadStateAttributes(document, element, *item);
  Fallbacks fallbacks;
  ForEachChildElement(document, element, [&](XmlNode child) {
    const ItemChild* known = FindChild(document, child, children);
    if (known && (!identitiesOnly || TellsApart(known->field))) {
      ReadChild(document, child, known->field, *item, fallbacks);
    }
  });
  fallbacks.ApplyTo(*item);
  return item;
}

}  // namespace

void ReadFeedTitle(const XmlDocument& document, XmlNode title, FeedContent& content) {
  if (content.title) return;
  const std::u16string text = AtomTitle(document, title);
  const std::u16string_view trimmed = TrimSpace(text);
  if (!trimmed.empty()) content.title = std::u16string(trimmed);
}

void AppendFeedItem(const XmlDocument& document, XmlNode element,
                    std::span<const ItemChild> children, FeedContent& content) {
  std::unique_ptr<FeedItem> item =
      ReadFeedItem(document, element, children, content.identitiesOnly);
  // The element goes first: when memory runs out in between, the one left over at the end has
  // no item, and every item still has its own element.
  content.itemElements.push_back(element);
  content.items.push_back(std::move(item));
}

}  // namespace tw
