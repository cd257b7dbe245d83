/*
 * Settles which text of a feed item counts as its link. For Atom and RSS alike, one element is
 * tested and yields its address or nothing; LinkOrPermalink then chooses between two candidates
 * already read.
 */
#include "ItemLink.h"

#include <array>
#include <string>
#include <string_view>

#include "FeedItemRules.h"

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

bool IsHttpAddress(std::u16string_view text) {
  constexpr std::u16string_view kHttp = u"http://";
  constexpr std::u16string_view kHttps = u"https://";
  // substr shortens to what is there, so a text shorter than the prefix, such as "http:", simply
  // compares unequal.
  return SameText(text.substr(0, kHttp.size()), kHttp) ||
         SameText(text.substr(0, kHttps.size()), kHttps);
}

}  // namespace

OptionalText AtomEntryLinkHref(const XmlDocument& document, XmlNode link) {
  const XmlAttributes attributes = document.Attributes(link);
  const OptionalText rel = document.FindAttribute(attributes, u"rel", kAttributeValueLimit);
  // Only a rel that is present can rule the link out: "self" stops here, a link without rel goes
  // on.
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
  // A guid without isPermaLink gets this far even when it is a bare identifier such as "item-17";
  // this test keeps it from becoming a link.
  if (!IsHttpAddress(text)) return std::nullopt;
  return text;
}

OptionalText LinkOrPermalink(OptionalText link, OptionalText permalink) {
  // With no permalink, an empty link is returned as empty, not as absent.
  if (permalink && (!link || link->empty())) return permalink;
  return link;
}

}  // namespace tw
