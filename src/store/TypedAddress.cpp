#include "TypedAddress.h"

#include <algorithm>

#include "Text.h"

namespace tw {

namespace {

bool IsSchemeUnit(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
         (unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'.';
}

// "scheme://": a host with a port ("example.org:8080/feed") names no scheme.
bool NamesScheme(std::u16string_view address) {
  const std::size_t end = address.find(u"://");
  // Ruling out an empty scheme here also keeps scheme[0] below in range.
  if (end == 0 || end == std::u16string_view::npos) return false;
  const std::u16string_view scheme = address.substr(0, end);
  const bool letterFirst =
      (scheme[0] >= u'a' && scheme[0] <= u'z') || (scheme[0] >= u'A' && scheme[0] <= u'Z');
  return letterFirst && std::all_of(scheme.begin(), scheme.end(), IsSchemeUnit);
}

}  // namespace

std::u16string TypedFeedAddress(std::u16string_view typed) {
  const std::u16string_view address = TrimSpace(typed);
  if (address.empty() || NamesScheme(address)) return std::u16string(address);
  return u"http://" + std::u16string(address);
}

}  // namespace tw
