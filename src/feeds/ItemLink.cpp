#include "ItemLink.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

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

bool IsHttpAddress(std::u16string_view text) {
  constexpr std::u16string_view kHttp = u"http://";
  constexpr std::u16string_view kHttps = u"https://";
  return SameText(text.substr(0, kHttp.size()), kHttp) ||
         SameText(text.substr(0, kHttps.size()), kHttps);
}

// The readers of both RSS dialects let a later "link" child replace an earlier one, and RSS 2.0
// falls back on the guid.
OptionalText RssItemLink(const XmlDocument& document, XmlNode item, bool guidLinks) {
  XmlNode last;
  XmlNode lastGuid;
  ForEachChildElement(document, item, [&](XmlNode child) {
    const std::u16string name = document.NodeName(child);
    if (SameName(name, u"link")) {
      last = child;
    } else if (guidLinks && SameName(name, u"guid")) {
      lastGuid = child;
    }
  });
  OptionalText link = last ? OptionalText(document.NodeText(last)) : std::nullopt;
  return LinkOrPermalink(std::move(link),
                         lastGuid ? RssPermalink(document, lastGuid) : std::nullopt);
}

OptionalText AtomItemLink(const XmlDocument& document, XmlNode entry) {
  OptionalText link;
  ForEachChildElement(document, entry, [&](XmlNode child) {
    if (!link && IsLinkElement(document, child)) link = AtomEntryLinkHref(document, child);
  });
  return link;
}

}  // namespace

OptionalText ItemLink(const XmlDocument& document, XmlNode element, FeedKind kind) {
  switch (kind) {
    case FeedKind::Rss1:
      return RssItemLink(document, element, false);
    case FeedKind::Rss2:
      return RssItemLink(document, element, true);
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
  return document.FindAttribute(attributes, u"href", kAddressLimit);
}

OptionalText RssPermalink(const XmlDocument& document, XmlNode guid) {
  const OptionalText isPermaLink =
      document.FindAttribute(document.Attributes(guid), u"isPermaLink", kAttributeValueLimit);
  if (isPermaLink && !SameText(std::u16string_view(*isPermaLink), u"true")) return std::nullopt;
  std::u16string text = document.NodeText(guid);
  if (!IsHttpAddress(text)) return std::nullopt;
  return text;
}

OptionalText LinkOrPermalink(OptionalText link, OptionalText permalink) {
  if (permalink && (!link || link->empty())) return permalink;
  return link;
}

}  // namespace tw
