#pragma once

// The files a channel keeps for its items' offline reading, in its folder and named from the
// addresses they come from (StorageNames.h): which of them the items refer to, the ones no item
// refers to any more, and the files of an earlier version's data folder, named by the item's
// place, which are taken over under their addresses' names.
//
// Threads. On the thread that refreshes the channel while it has claimed it, or on the thread that
// owns the store while no refresh of the channel runs; a podcast download by hand may write in the
// same folder meanwhile, and nothing here touches a podcast that an item refers to.

#include <string>
#include <string_view>
#include <unordered_set>

#include "Channel.h"
#include "StorageLayout.h"
#include "Text.h"

namespace tw {

// The name of the picture that an item's text shows with this source: the picture's address
// as it is fetched (a relative source resolved against the item's link), or for a source that is
// not fetched, the source as written.
std::u16string PictureNameFor(int channelId, std::u16string_view source, const OptionalText& link);

// Names in the data folder, "Channel<ID>/...".
using OfflineFileNames = std::unordered_set<std::u16string>;

// The pictures the items' texts show and their picture lists name, and the stories of their
// links: whatever the channel's settings, so that turning a step off does not throw away what it
// fetched. Taken from the texts as the feed wrote them, before the offline steps rewrite them.
OfflineFileNames ReferencedOfflineFiles(const Channel& channel);
// Deletes the pictures and stories of the channel's folder that are not among the names, with
// what is left of their unfinished downloads. Podcasts stay until the user deletes them, and so
// does every file of another kind.
void RemoveUnreferencedOfflineFiles(int channelId, const OfflineFileNames& referenced,
                                    StorageLayout& layout);

// Whether the channel's folder holds files named by an item's place, as earlier versions named
// them.
bool HoldsPlaceNamedFiles(int channelId, StorageLayout& layout);
// Gives each such file the name of its address, taken from the item at that place of the
// channel's items, which must be those of the stored feed the files were fetched for (read from
// it, not refreshed since). A file whose address already has its own is left for the next
// refresh to remove; so is a story of a place no item holds, and a picture that the item's list
// does not name (it may be left by an item that held the place before). A podcast that no item
// claims is kept as "Old<name>", out of the way of every item. The items' picture lists follow
// their renamed pictures (and the channel's itemsChanged is set, so that the stored feed does).
void AdoptPlaceNamedFiles(Channel& channel, StorageLayout& layout);

}  // namespace tw
