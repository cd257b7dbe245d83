#pragma once

// Mark All for a channel whose items are not in memory (it was not opened since start-up): its
// read marks live in its stored feed alone, so they are changed there.

#include <filesystem>

#include "Channel.h"

namespace tw {

// Every item of the stored feed becomes read (or unread) in the file, which is replaced
// atomically, and the channel's counts become those of the file. The items are read into a
// channel of their own and let go again, so that marking a whole store never holds every feed
// in memory. False, with the channel and the file as they were, when the stored feed is missing,
// does not read as a feed or cannot be written.
bool MarkStoredFeed(Channel& channel, const std::filesystem::path& storedFeed, bool read);

}  // namespace tw
