#pragma once

// Which addresses an item names are fetched for offline reading: web addresses only. A picture,
// page or podcast named by a script, a local file or inline data is never handed to the
// downloader, and an address without a scheme would be taken for a host name.

#include <string_view>

#include "Text.h"

namespace tw {

// Starts with "http://" or "https://", in any case.
bool IsWebAddress(std::u16string_view address);

// The address of a picture as it stands when it is a web address; a relative one (no scheme)
// resolved against the item's link when that is a web address; none for anything else.
OptionalText FetchableImageAddress(std::u16string_view address, const OptionalText& link);

// Host and port, as the connection limits of the transfer layer count them: two servers on one
// machine are two servers.
std::u16string ServerOf(std::u16string_view url);

}  // namespace tw
