/*
 * Finds the link that identifies an item element, by the rule of the feed's kind. For RSS the last
 * link child counts, for Atom the first one that AtomEntryLinkHref accepts. ReadChild in
 * FeedItemRules.cpp makes the same choices while reading; if the two drift apart, an element no
 * longer leads to its item.
 */
#include "ItemLink.h"

#include <array>
#include <string_view>

#include "FeedItemRules.h"
#include "XmlWalk.h"

namespace tw {

namespace {

bool IsPageType(std::u16string_view type) {
  constexpr std::array<std::u16string_view, 2> kPageTypes = {u"text/html",
                                                             u"application/xhtml+xml"};
  for (std::u16string_view pageType : kPageTypes) {
    if (SameText(type, pageType)) return true;
  }
  return false;
}

bool IsLinkElement(const XmlDocument& document, XmlNode node) {
  return SameName(document.NodeName(node), u"link");
}

// The readers of both RSS dialects let a later "link" child replace an earlier one.
OptionalText RssItemLink(const XmlDocument& document, XmlNode item) {
  XmlNode last;
  ForEachChildElement(document, item, [&](XmlNode child) {
    // Only the node is remembered, so a last link without text still beats an earlier one that has
    // some.
    if (IsLinkElement(document, child)) last = child;
  });
  if (!last) return std::nullopt;
  return document.NodeText(last);
}

OptionalText AtomItemLink(const XmlDocument& document, XmlNode entry) {
  OptionalText link;
  ForEachChildElement(document, entry, [&](XmlNode child) {
    // With a "self" link followed by an "alternate" one, the first gives nothing and the second
    // supplies the href.
    if (!link && IsLinkElement(document, child)) link = AtomEntryLinkHref(document, child);
  });
  return link;
}

}  // namespace

OptionalText ItemLink(const XmlDocument& document, XmlNode element, FeedKind kind) {
  switch (kind) {
    case FeedKind::Rss1:
    case FeedKind::Rss2:
      return RssItemLink(document, element);
    case FeedKind::Atom:
      return AtomItemLink(document, element);
    case FeedKind::Unknown:
      break;
  }
  return std::nullopt;
}

OptionalText AtomEntryLinkHref(const XmlDocument& document, XmlNode link) {
  const XmlAttributes attributes = document.Attributes(link);
  const OptionalText rel = document.FindAttribute(attributes, u"rel", kAttributeValueLimit);
  if (rel && !SameText(std::u16string_view(*rel), u"alternate")) return std::nullopt;
  const OptionalText type = document.FindAttribute(attributes, u"type", kAttributeValueLimit);
  if (type && !IsPageType(*type)) return std::nullopt;
  // The value is cut at the limit the readers use, and both sides get it from here, so a long
  // address still matches itself.
  return document.FindAttribute(attributes, u"href", kAttributeValueLimit);
}

}  // namespace tw
