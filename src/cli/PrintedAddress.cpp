#include "PrintedAddress.h"

namespace tw {

std::u16string AddressWithoutPassword(std::u16string_view address) {
  const std::size_t schemeEnd = address.find(u"://");
  if (schemeEnd == std::u16string_view::npos) return std::u16string(address);
  const std::size_t authority = schemeEnd + 3;
  const std::size_t authorityEnd = address.find_first_of(u"/?#", authority);
  const std::u16string_view hostPart = address.substr(authority, authorityEnd - authority);
  // The last '@' ends the user part: a password may hold an '@' of its own when it is not escaped.
  const std::size_t at = hostPart.rfind(u'@');
  if (at == std::u16string_view::npos) return std::u16string(address);
  const std::size_t colon = hostPart.substr(0, at).find(u':');
  if (colon == std::u16string_view::npos) return std::u16string(address);
  std::u16string printed(address.substr(0, authority + colon));
  printed += address.substr(authority + at);
  return printed;
}

}  // namespace tw
