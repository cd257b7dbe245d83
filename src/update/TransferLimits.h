#pragma once

// Which limits of the download settings each kind of file a channel fetches gets, decided here
// and nowhere else.

#include <cstdint>
#include <optional>

#include "DownloadOptions.h"

namespace tw {

enum class TransferKind { Feed, Logo, Picture, Story, Podcast };

// The cap on a file of that kind; none for a podcast, which the free space limits instead.
std::optional<std::int64_t> SizeLimitOf(const DownloadSettings& settings, TransferKind kind);

// Feeds, logos, pictures and stories get their size cap and the deadline. Podcasts have neither:
// they get the least rate and keep the volume's free space above its margin instead, since a
// large file on a slow link is what they are.
void LimitTransfer(DownloadOptions& options, TransferKind kind);

}  // namespace tw
