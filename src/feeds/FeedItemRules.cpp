/*
 * Builds one item from its element in a single pass over the children. ReadFeedItem takes the
 * program's own attributes, looks up each child in the dialect's table and lets ReadChild store it
 * by field. Second-choice dates and descriptions wait in Fallbacks until the walk is over, so
 * ApplyTo has to run after the last child.
 */
#include "FeedItemRules.h"

#include <cstdint>
#include <utility>

#include "ItemLink.h"
#include "XmlWalk.h"

namespace tw {

namespace {

// What a child element would have set had its preferred sibling not been there; settled once
// all children are seen, since the preferred one may come later in the document.
struct Fallbacks {
  // Set by the mere presence of a Date child: if its text does not read as a date, the item stays
  // undated and the fallback is still not used.
  bool dated = false;
  OptionalText date;
  bool described = false;
  OptionalText description;

  void ApplyTo(FeedItem& item) {
    if (!dated && date) item.SetPubDate(date);
    if (!described && description) item.description = std::move(description);
  }
};

// The first row with a matching name wins; null tells the caller to pass over the child.
const ItemChild* FindChild(std::span<const ItemChild> children, std::u16string_view name) {
  for (const ItemChild& child : children) {
    if (SameName(name, child.name)) return &child;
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

void ReadEnclosure(const XmlDocument& document, XmlNode enclosure, FeedItem& item) {
  const XmlAttributes attributes = document.Attributes(enclosure);
  // An attribute that is missing here leaves what an earlier enclosure of the same item set.
  if (OptionalText url = document.FindAttribute(attributes, u"url", kAttributeValueLimit)) {
    item.enclosureUrl = std::move(url);
  }
  if (const OptionalText type = document.FindAttribute(attributes, u"type", kAttributeValueLimit)) {
    item.mediaKind = MediaKind(*type);
  }
}

// XHTML content is one "div" wrapped around the markup, there to carry the XHTML namespace; the
// wrapper is no part of the content. Any prefix it is written with counts.
bool IsDiv(std::u16string_view name) {
  // "xhtml:div" is compared as "div"; a name without a colon is compared whole.
  const std::size_t colon = name.find(u':');
  return SameName(colon == std::u16string_view::npos ? name : name.substr(colon + 1), u"div");
}

OptionalText AtomText(const XmlDocument& document, XmlNode element) {
  const OptionalText type =
      document.FindAttribute(document.Attributes(element), u"type", kAttributeValueLimit);
  // A missing type counts as plain text, so only an explicit "xhtml" leads to the markup.
  if (!type || !SameText(std::u16string_view(*type), u"xhtml")) return document.NodeText(element);
  XmlNode div;
  ForEachChildElement(document, element, [&](XmlNode child) {
    // The walk visits every child, so the test on div keeps the first wrapper and ignores later
    // ones.
    if (!div && IsDiv(document.NodeName(child))) div = child;
  });
  // Without a wrapper the markup of the element itself is taken, so the content is not lost.
  return document.InnerMarkup(div ? div : element);
}

void ReadChild(const XmlDocument& document, XmlNode child, ItemField field, FeedItem& item,
               Fallbacks& fallbacks) {
  switch (field) {
    case ItemField::Title:
      item.title = document.NodeText(child);
      break;
    case ItemField::Link:
      item.link = document.NodeText(child);
      break;
    case ItemField::AtomLink:
      // A link that AtomEntryLinkHref turns down leaves the field absent, so a later one can still
      // fill it. AtomItemLink in ItemLink.cpp follows the same rule and has to change together
      // with this.
      if (!item.link) item.link = AtomEntryLinkHref(document, child);
      break;
    case ItemField::Date:
      fallbacks.dated = true;
      item.SetPubDate(document.NodeText(child));
      break;
    case ItemField::FallbackDate:
      // Only noted here, since a Date child may still follow; of several fallbacks the last one
      // stays.
      fallbacks.date = document.NodeText(child);
      break;
    case ItemField::Description:
      fallbacks.described = true;
      item.description = document.NodeText(child);
      break;
    case ItemField::FallbackDescription:
      fallbacks.description = document.NodeText(child);
      break;
    case ItemField::AtomDescription:
      fallbacks.described = true;
      item.description = AtomText(document, child);
      break;
    case ItemField::AtomFallbackDescription:
      fallbacks.description = AtomText(document, child);
      break;
    case ItemField::Enclosure:
      ReadEnclosure(document, child, item);
      break;
  }
}

}  // namespace

std::unique_ptr<FeedItem> ReadFeedItem(const XmlDocument& document, XmlNode element,
                                       std::span<const ItemChild> children) {
  auto item = std::make_unique<FeedItem>();
  ReadStateAttributes(document, element, *item);
  Fallbacks fallbacks;
  ForEachChildElement(document, element, [&](XmlNode child) {
    if (const ItemChild* known = FindChild(children, document.NodeName(child))) {
      ReadChild(document, child, known->field, *item, fallbacks);
    }
  });
  // Only now is it known whether a preferred child was there.
  fallbacks.ApplyTo(*item);
  return item;
}

}  // namespace tw
