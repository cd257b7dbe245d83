#pragma once

// A channel's stored feed is the only place its items and their read state live: reading it
// fills the channel's items and carries the read state of the previous items over; writing the
// item state annotates each item element of the file.

#include <filesystem>

#include "Channel.h"
#include "XmlDocument.h"

namespace tw {

// Loads the file, takes the encoding its declaration names, reads the feed and carries the read
// state over from the channel's previous items. False, with the channel untouched, when the file
// is missing or does not load; false with no items when it is not a feed of a known kind. When
// the carried flags differ from what the file says, the channel's itemsChanged is set, so that
// the next save writes them into the file.
bool ReadStoredFeed(Channel& channel, const std::filesystem::path& storedFeed);
// Reads a loaded document by the dialect its root element names; its items replace the
// channel's, with no read state carried over.
bool ReadFeedDocument(const XmlDocument& document, Channel& channel);
// Writes "tw_wasRead" and "tw_embedImages" on every item element that matches an item of the
// channel by link, and saves the file atomically.
bool WriteItemState(const Channel& channel, const std::filesystem::path& storedFeed);

}  // namespace tw
