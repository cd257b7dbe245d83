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
// The same for a copy of the feed as its server sent it, which is no stored feed yet: what it says
// of read marks and pictures is the publisher's, not the user's, so its items come unread and
// without pictures of ours before the carry-over. When the copy claimed any of that, the
// channel's itemsChanged is set, so that writing the item state into the copy replaces the claim.
bool ReadDownloadedFeed(Channel& channel, const std::filesystem::path& downloaded);
// Reads a loaded document by the dialect its root element names; its items replace the
// channel's, with no read state carried over.
bool ReadFeedDocument(const XmlDocument& document, Channel& channel);
// Writes "tw_wasRead" and "tw_embedImages" on the element of every item of the file that matches an
// item of the channel (MatchStoredItems), and saves the file atomically. False, writing nothing,
// when the channel's kind is unknown or the file does not read as a feed.
bool WriteItemState(const Channel& channel, const std::filesystem::path& storedFeed);

}  // namespace tw
