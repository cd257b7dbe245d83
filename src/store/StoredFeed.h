#pragma once

// A channel's stored feed is the only place its items and their read state live: reading it
// fills the channel's items and carries the read state of the previous items over; writing the
// item state annotates each item element of the file.

#include <filesystem>
#include <vector>

#include "Channel.h"
#include "FeedContent.h"
#include "XmlDocument.h"

namespace tw {

// Loads the file, takes the encoding its declaration names, reads the feed and carries the read
// state over from the channel's previous items. False, with the channel untouched, when the file
// is missing or does not load; false with no items when it is not a feed of a known kind. When
// the carried flags differ from what the file says, the channel's itemsChanged is set, so that
// the next save writes them into the file.
bool ReadStoredFeed(Channel& channel, const std::filesystem::path& storedFeed);
// The items of the stored feed with only what tells them apart and their read marks, for a fresh
// copy to take the marks from; none when it does not read.
FeedItemList ReadStoredItemState(const std::filesystem::path& storedFeed);

enum class FeedKept {
  // The stored feed is the copy with the items' state in it (or there was none to write).
  WithItemState,
  // The copy is the stored feed, but the items' state could not be written into it: the next
  // save must write it.
  WithoutItemState,
  // The stored feed is as it was.
  Failed,
};

// A copy of the feed as its server sent it, which is no stored feed yet, read once: what it says
// of read marks and pictures is the publisher's, not the user's, so its items come to the channel
// unread and without pictures of ours before the carry-over. The document stays, so that their
// state is written into it and the whole saved as the stored feed, without reading either file
// again.
class DownloadedFeed {
public:
  bool Read(Channel& channel, const std::filesystem::path& downloaded);
  // Writes the state of the items (those Read gave the channel, in the same order, as the offline
  // steps left them) on their elements and saves the document in the stored feed's place,
  // atomically. A copy with no state to write that claimed none is moved into place as it came.
  FeedKept Keep(const FeedItemList& items, const std::filesystem::path& storedFeed);

private:
  std::filesystem::path file_;
  XmlDocument document_;
  std::vector<XmlNode> elements_;
  bool claimed_ = false;
};

// Reads a loaded document by the dialect its root element names; its items replace the
// channel's, with no read state carried over.
bool ReadFeedDocument(const XmlDocument& document, Channel& channel);
// Writes "tw_wasRead" and "tw_embedImages" on the element of every item of the file that matches an
// item of the channel (MatchStoredItems), and saves the file atomically. False, writing nothing,
// when the channel's kind is unknown or the file does not read as a feed.
bool WriteItemState(const Channel& channel, const std::filesystem::path& storedFeed);

}  // namespace tw
