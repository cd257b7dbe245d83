#pragma once

// What a failed transfer says to the user: its lead, its error code and the reason in words, as
// in "Failed to download the channel; Error code: 7 (could not connect)". The one place that turns
// codes into words, for the channel's error text, the podcast download and tidewire-cli alike.

#include <string>

#include "DownloadOptions.h"
#include "TimeStamp.h"
#include "TransferLimits.h"

namespace tw {

// The reason in words: "host not found", "the feed is larger than 64 MB", "404"'s "not found".
// The kind names the file in the words of a cap, and the settings give the limits' values. A
// valid serverWait (a 429 or 503 that said when to ask again, or a server not asked for that
// reason) is said too.
std::u16string FailureReason(int code, TransferKind kind, const DownloadSettings& settings,
                             const TimeStamp& serverWait = {});

// The kind's lead ("Failed to download the channel; Error code: " for a feed), the code, and the
// reason in brackets.
std::u16string FailureText(int code, TransferKind kind, const DownloadSettings& settings,
                           const TimeStamp& serverWait = {});

}  // namespace tw
