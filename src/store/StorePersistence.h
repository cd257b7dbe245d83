#pragma once

// Opening, saving and closing the whole store: the channels file in the data folder and, for every
// channel whose read state changed, the item state in its stored feed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChannelStore.h"
#include "PasswordProtector.h"
#include "StorageLayout.h"

namespace tw {

struct ChannelsFileOpening {
  // The file exists, loads as XML and its root is "opml".
  bool read = false;
  bool existed = false;
  std::filesystem::path path;
  // Where a file that exists but could not be read was kept, so that the next save, which
  // writes the store as it stands, loses nothing.
  std::optional<std::filesystem::path> keptCopy;
};

// Whether the opening may change the data folder: a program that writes the store keeps a
// channels file that does not read aside, before its next save can replace it; one that only
// reads leaves every file as it is.
enum class StoreOpening { ForWriting, ReadOnly };

// Reads the channels file into the store. Channels without an ID, or with one
// that an earlier channel has, get fresh IDs, so that no two share files. Opened for writing, a
// file that exists but fails to read is copied to "TWChannels.opml.bad", the previous copy kept as
// ".bad.1".
ChannelsFileOpening OpenChannelsFile(ChannelStore& store, StorageLayout& layout,
                                     PasswordProtector& passwords,
                                     StoreOpening access = StoreOpening::ForWriting);

// The channels file read, not yet taken into a store.
struct LoadedChannelsFile {
  std::filesystem::path path;
  bool existed = false;
  // The file's settings and channels, read as into a store of no channels with the settings
  // given to LoadChannelsFile; none when the file could not be read.
  std::unique_ptr<ChannelStore> read;
};

// The first half of OpenChannelsFile. It touches nothing that is shared but the passwords, which
// are safe to use from any thread, so that it can run on another thread while the store is in use.
LoadedChannelsFile LoadChannelsFile(const std::filesystem::path& path, const StoreSettings& current,
                                    PasswordProtector& passwords);
// The second half: takes the loaded file into a store of no channels whose settings were those
// given to LoadChannelsFile, and, opened for writing, keeps an unreadable file aside.
ChannelsFileOpening OpenChannelsFile(ChannelStore& store, LoadedChannelsFile file,
                                     StoreOpening access = StoreOpening::ForWriting);

// "Failed to open Channels file '<path>'.", naming the copy of the file when one was kept.
std::u16string OpenFailureMessage(const ChannelsFileOpening& opening);

// Runs `write`, which writes one channel's stored feed, unless another thread works on the
// channel's files: what `write` gave, or none when it was not run.
using StoredFeedGate =
    std::function<std::optional<bool>(std::int32_t channelId, const std::function<bool()>& write)>;

// One channel's item state, copied to be written into its stored feed away from the store.
struct ItemStateCopy {
  std::int32_t channelId = 0;
  std::filesystem::path storedFeed;
  // What WriteItemState takes from the channel: its ID, its feed's dialect and its items.
  std::unique_ptr<Channel> channel;
};

// Copies the item state of every channel with itemsChanged whose stored feed `hold` may be had
// for, and clears the flag: the copy is to be written now, and a mark made meanwhile sets it
// again. A channel without a stored-feed path, or one `hold` refuses, keeps its flag.
std::vector<ItemStateCopy> TakeChangedItemState(ChannelStore& store, StorageLayout& layout,
                                                const std::function<bool(std::int32_t)>& hold);

// Replaces the channels file whole, creating the data folder. True when it was written.
bool SaveChannelsFile(const ChannelStore& store, StorageLayout& layout,
                      PasswordProtector& passwords);

// Writes the item state of every channel with itemsChanged into its stored feed, and clears the
// flag of each that was written: a missing or unreadable stored feed, a failed write and one the
// gate held back keep it for the next save. Then replaces the channels file whole, creating the
// data folder. True when the channels file was written. Without a gate every stored feed is
// written.
bool SaveAll(ChannelStore& store, StorageLayout& layout, PasswordProtector& passwords,
             const StoredFeedGate& gate = {});
// SaveAll, then empties the store; the next use of the data folder looks the volume up again. The
// result is SaveAll's.
bool Close(ChannelStore& store, StorageLayout& layout, PasswordProtector& passwords);

}  // namespace tw
