#pragma once

// Feed addresses may carry a password of their own ("https://user:password@host/feed"), which must
// not reach a terminal, a log or a pipe that the user did not mean to share it with.

#include <string>
#include <string_view>

namespace tw {

// The address with the password of its user part removed (the user name stays, so the listing still
// tells which account the channel uses), however the address is formed: with a password that holds
// characters it should have escaped, or without a scheme. Any other address as it stands.
std::u16string AddressWithoutPassword(std::u16string_view address);

}  // namespace tw
