#include "PrintedAddress.h"

#include <optional>

namespace tw {

namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

struct UserPart {
  // The '@' that ends it.
  std::size_t end;
  // It reaches over a '?' or a '#'.
  bool pastQuery;
};

// The last '@' before the query or the fragment ends the user part, since a password may hold a
// '/' or an '@' of its own when it is not escaped; failing that, the first '@' after, for a
// password that holds a '?' or a '#'.
std::optional<UserPart> FindUserPart(std::u16string_view address, std::size_t start) {
  const std::size_t query = address.find_first_of(u"?#", start);
  const std::size_t before =
      address.substr(start, query == kNone ? kNone : query - start).rfind(u'@');
  if (before != kNone) return UserPart{start + before, false};
  const std::size_t after = query == kNone ? kNone : address.find(u'@', query);
  if (after == kNone) return std::nullopt;
  return UserPart{after, true};
}

}  // namespace

std::u16string AddressWithoutPassword(std::u16string_view address) {
  // An address typed without a scheme is still sent with its user part.
  const std::size_t schemeEnd = address.find(u"://");
  const std::size_t start = schemeEnd == kNone ? 0 : schemeEnd + 3;
  const std::optional<UserPart> user = FindUserPart(address, start);
  if (!user) return std::u16string(address);
  const std::size_t colon = address.substr(start, user->end - start).find(u':');
  if (colon == kNone) return std::u16string(address);
  // Past the query an '@' is most often the query's own, as in "host:8080/find?mail=a@b": there a
  // user part is taken only when no path stands between its ':' and its '@'.
  const std::u16string_view password = address.substr(start + colon, user->end - start - colon);
  if (user->pastQuery && password.find(u'/') != kNone) return std::u16string(address);
  std::u16string printed(address.substr(0, start + colon));
  printed += address.substr(user->end);
  return printed;
}

}  // namespace tw
