#pragma once

// The files of whole channels and of the whole data folder: where a name given in the data folder
// leads, whether a stored feed or a podcast is already there, deleting a channel's files and moving
// the data folder to another volume. None of them shows a message.
//
// Threads. The look-ups run on the user-interface thread and on the workers alike; deleting and
// moving run on the user-interface thread while no worker runs.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "Channel.h"
#include "FeedItem.h"
#include "StorageLayout.h"
#include "Text.h"

namespace tw {

// The full path of a relative name inside the data folder; none when a part of it is empty, "." or
// "..", so that it can neither start at the root nor climb out. "\" reads as "/".
std::optional<std::filesystem::path> DataFolderPath(StorageLayout& layout,
                                                    std::u16string_view relativeName);

// The full path of a name that a stored feed or the channels file gives for one of the channel's
// files; none when the name would reach anything else. A name is accepted inside the channel's
// folder ("Channel<ID>/...") and, at the data folder's top, only as one of the channel's own names
// there ("Channel<ID>.xml", "Image<ID>", "Image<ID>.<ext>"): the top also holds the channels file
// and every other channel's stored feed and picture. Absolute names, "." and ".." parts and empty
// parts are refused; "\" reads as "/".
std::optional<std::filesystem::path> ConfinedDataPath(StorageLayout& layout, int channelId,
                                                      const OptionalText& relativeName);

// The name in the data folder of the item's podcast file, which follows its enclosure's address;
// none when the item has no enclosure.
OptionalText PodcastNameOf(const Channel& channel, const FeedItem& item);
// The name of the item's story file, which follows its link; none when it has no link.
OptionalText StoryNameOf(const Channel& channel, const FeedItem& item);

// False when the channel has no address. Otherwise gives the channel its stored-feed name when it
// has none, and tells whether that file is there.
bool StoredFeedExists(Channel& channel, StorageLayout& layout);
// Whether the finished podcast file of the item is there; what a broken download kept for
// resuming does not count. False when the item has no enclosure.
bool PodcastExists(const Channel& channel, const FeedItem& item, StorageLayout& layout);
// The bytes that the files in the channel's folder (its pictures, stories and podcasts, and what
// unfinished downloads keep) take; 0 when it has none.
std::uintmax_t OfflineFilesSize(int channelId, StorageLayout& layout);

// Deletes the channel's stored feed, its picture, the embedded images its items name and its
// folder "Channel<ID>" with everything in it, which also takes the stories and podcasts of items
// no longer held. When the channel knows nothing of its picture, the stored feed is read first to
// learn it. Missing files are passed over. True when nothing that was found is left.
bool DeleteChannelFiles(Channel& channel, StorageLayout& layout);

enum class DataFolderMove {
  MovedAll,
  // Files that could not be copied, or whose old copy could not be deleted, are still in the
  // old folder, and so are the folders that hold them. Also when nothing could be moved.
  SomeFilesStayed,
};

// Moves every file of the current data folder into the data folder of the new volume, replacing
// files of the same names there, then removes the old folder's emptied folders. Each file is
// copied whole before its old copy goes. Moving onto the same folder does nothing. The caller
// then switches StorageVolume to the new volume.
DataFolderMove MoveDataFolder(StorageLayout& layout, std::u16string_view newVolume);

}  // namespace tw
