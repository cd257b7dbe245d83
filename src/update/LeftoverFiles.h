#pragma once

// What an interrupted refresh or save leaves in the data folder: the fresh copy of a feed fetched
// beside its stored feed, a transfer cut short (of such a copy, a logo, a story or a picture),
// and the temporary file of a save or of a move of the data folder. Nothing reads them, but they
// stay until the same name is used again, or for ever, and a copy of a feed may hold 64 MB. A
// podcast's unfinished transfer is no leftover: the next download of it resumes there.
//
// Threads. Only while this program holds the data folder's lock and nothing of it writes where the
// sweep goes: the top of the folder before any refresh begins, a channel's folder while its own
// refresh has claimed the channel.

#include <cstdint>

#include "ChannelStore.h"
#include "StorageLayout.h"

namespace tw {

// At the top of the data folder: what is left of the channels file's saves and of the store's
// channels. Names of channels that the store does not know are left alone.
void RemoveLeftoverFiles(const ChannelStore& store, StorageLayout& layout);
// In the channel's folder.
void RemoveChannelLeftovers(std::int32_t channelId, StorageLayout& layout);

}  // namespace tw
