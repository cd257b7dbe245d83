#pragma once

// What the user types as a feed's address, as the channel keeps it.

#include <string>
#include <string_view>

namespace tw {

// White space around it dropped, and "http://" before an address that names no scheme
// ("example.org/feed.xml"); an empty text stays empty.
std::u16string TypedFeedAddress(std::u16string_view typed);

}  // namespace tw
