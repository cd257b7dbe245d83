/*
 * Decides which addresses may be fetched, resolves relative picture addresses against the item's
 * link, and names the server of an address. Resolved addresses pass the same web address test as
 * those taken as they stand.
 */
#include "WebAddress.h"

#include <algorithm>
#include <optional>
#include <string>

#include "CurlUrl.h"
#include "UrlParts.h"

namespace tw {

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsSchemeCharacter(char16_t c) {
  return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// Compared in ASCII only: a letter that merely folds to one of the prefix's is not that scheme.
bool HasPrefixIgnoringCase(std::u16string_view text, std::string_view lowerPrefix) {
  // The comparison below reads as many characters as the prefix has, so a shorter text must be
  // turned away first.
  if (text.size() < lowerPrefix.size()) return false;
  return std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(), [](char p, char16_t c) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return c == static_cast<char16_t>(p);
  });
}

// A letter, then letters, digits, "+", "-" or ".", up to a ":" (RFC 3986).
bool HasScheme(std::u16string_view address) {
  const std::size_t colon = address.find(u':');
  if (colon == std::u16string_view::npos || colon == 0 || !IsAsciiLetter(address.front()))
    return false;
  // In "a/b:c" the slash comes before the colon, so it has no scheme and counts as relative;
  // "data:x" has one.
  return std::all_of(address.begin() + 1, address.begin() + colon, IsSchemeCharacter);
}

OptionalText ResolveAgainst(std::u16string_view address, std::u16string_view base) {
  CurlUrl url;
  // The base must go in first, since the address is then read relative to it.
  if (!url.Set(ToNarrow(base)) || !url.Set(ToNarrow(address))) return std::nullopt;
  const std::optional<std::string> resolved = url.Address();
  if (!resolved || !IsWebAddress(ToWide(*resolved))) return std::nullopt;
  return ToWide(*resolved);
}

}  // namespace

bool IsWebAddress(std::u16string_view address) {
  return HasPrefixIgnoringCase(address, "http://") || HasPrefixIgnoringCase(address, "https://");
}

OptionalText FetchableImageAddress(std::u16string_view address, const OptionalText& link) {
  if (IsWebAddress(address)) return std::u16string(address);
  // An address with a scheme other than http or https ends here and is never resolved.
  if (HasScheme(address) || !link || !IsWebAddress(*link)) return std::nullopt;
  return ResolveAgainst(address, *link);
}

// The host is case-folded, so spellings that differ only in case share one key; the scheme counts
// only through the port.
std::u16string ServerOf(std::u16string_view url) {
  UrlParts parts;
  SplitUrl(parts, url);
  return FoldCase(parts.host) + u":" + IntToText(parts.port);
}

}  // namespace tw
