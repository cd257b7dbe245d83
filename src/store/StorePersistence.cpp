#include "StorePersistence.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "ChannelsFile.h"
#include "FileServices.h"
#include "Resources.h"
#include "StorageNames.h"
#include "StoredFeed.h"
#include "Text.h"
#include "XmlDocument.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

fs::path WithSuffix(fs::path path, const char* suffix) {
  path += suffix;
  return path;
}

// The previous copy is kept one generation longer, so that a second failure before the user has
// looked does not overwrite the first copy.
std::optional<fs::path> KeepUnreadableFile(const fs::path& file) {
  const fs::path copy = WithSuffix(file, ".bad");
  std::error_code ignored;
  if (fs::exists(copy, ignored)) fs::rename(copy, WithSuffix(copy, ".1"), ignored);
  if (CopyFile(file, copy)) return copy;
  // A file that cannot be read cannot be copied either; moved aside, it still cannot be lost
  // when the next save writes the store in its place.
  std::error_code moveError;
  fs::rename(file, copy, moveError);
  if (moveError) return std::nullopt;
  return copy;
}

// IDs name a channel's files: two channels with one ID would share, and delete, each other's
// files. The first channel in store order keeps an ID, since its files are the ones named so.
void GiveUniqueIds(ChannelStore& store) {
  const std::int32_t kept = store.nextID;
  store.RecomputeNextID();
  store.nextID = std::max(store.nextID, kept);
  std::unordered_set<std::int32_t> taken;
  for (const auto& category : store.categories) {
    for (const auto& channel : category->Channels()) {
      if (channel->ID < 1 || !taken.insert(channel->ID).second) channel->ID = store.TakeNextID();
    }
  }
}

std::optional<fs::path> StoredFeedPathOf(const Channel& channel, StorageLayout& layout) {
  return layout.DataPath(channel.storedFeedName.value_or(StoredFeedFileName(channel.ID)));
}

// The channels whose read marks the stored feed does not hold yet.
template <typename Visit>
void ForEachChangedChannel(const ChannelStore& store, Visit&& visit) {
  for (const auto& category : store.categories) {
    for (const auto& channel : category->Channels()) {
      if (channel->itemsChanged) visit(*channel);
    }
  }
}

void WriteChangedItemState(ChannelStore& store, StorageLayout& layout, const StoredFeedGate& gate) {
  ForEachChangedChannel(store, [&](Channel& channel) {
    const auto path = StoredFeedPathOf(channel, layout);
    if (!path) return;
    const auto write = [&channel, &path] { return WriteItemState(channel, *path); };
    const std::optional<bool> written = gate ? gate(channel.ID, write) : write();
    if (written.value_or(false)) channel.itemsChanged = false;
  });
}

// All that the item state of a channel is written from, its items whole.
std::unique_ptr<Channel> ItemStateOf(const Channel& channel) {
  auto copy = std::make_unique<Channel>();
  copy->ID = channel.ID;
  copy->feedKind = channel.feedKind;
  for (const auto& item : channel.Items()) copy->AppendItem(std::make_unique<FeedItem>(*item));
  return copy;
}

}  // namespace

ChannelsFileOpening OpenChannelsFile(ChannelStore& store, StorageLayout& layout,
                                     PasswordProtector& passwords, StoreOpening access) {
  LoadedChannelsFile file;
  try {
    file = LoadChannelsFile(layout.ChannelsFilePath(), store, passwords);
  } catch (const std::exception&) {
    // Without a path there is no file to open.
  }
  return OpenChannelsFile(store, std::move(file), access);
}

LoadedChannelsFile LoadChannelsFile(const std::filesystem::path& path, const StoreSettings& current,
                                    PasswordProtector& passwords) {
  LoadedChannelsFile file;
  try {
    file.path = path;
    file.existed = FileExists(path);
    if (!file.existed) return file;
    auto read = std::make_unique<ChannelStore>();
    static_cast<StoreSettings&>(*read) = current;
    XmlDocument document;
    if (document.LoadFile(path) && ReadChannelsFile(document, read->categories, *read, passwords)) {
      GiveUniqueIds(*read);
      file.read = std::move(read);
    }
  } catch (const std::exception&) {
    // Out of memory halfway: taken as a file that cannot be read, and so kept aside.
    file.read.reset();
  }
  return file;
}

ChannelsFileOpening OpenChannelsFile(ChannelStore& store, LoadedChannelsFile file,
                                     StoreOpening access) {
  ChannelsFileOpening opening;
  opening.path = std::move(file.path);
  opening.existed = file.existed;
  if (!opening.existed) return opening;
  opening.read = file.read != nullptr;
  try {
    if (opening.read) {
      static_cast<StoreSettings&>(store) = *file.read;
      store.categories = std::move(file.read->categories);
    } else if (access == StoreOpening::ForWriting) {
      opening.keptCopy = KeepUnreadableFile(opening.path);
    }
  } catch (const std::exception&) {
    // The copy could not be made; the file itself stays where it is.
  }
  return opening;
}

std::u16string OpenFailureMessage(const ChannelsFileOpening& opening) {
  std::u16string message =
      ResourceString(StringId::ChannelsFileOpenFailed, ToWide(opening.path.string()));
  if (opening.keptCopy) {
    message += u' ';
    message += ResourceString(StringId::UnreadableFileKept, ToWide(opening.keptCopy->string()));
  }
  return message;
}

std::vector<ItemStateCopy> TakeChangedItemState(ChannelStore& store, StorageLayout& layout,
                                                const std::function<bool(std::int32_t)>& hold) {
  std::vector<ItemStateCopy> copies;
  try {
    ForEachChangedChannel(store, [&](Channel& channel) {
      const auto path = StoredFeedPathOf(channel, layout);
      if (!path || !hold(channel.ID)) return;
      copies.push_back({channel.ID, *path, nullptr});
      copies.back().channel = ItemStateOf(channel);
      channel.itemsChanged = false;
    });
  } catch (const std::bad_alloc&) {
    // What was copied is written; the rest keeps its flag for the next save.
  }
  return copies;
}

bool SaveChannelsFile(const ChannelStore& store, StorageLayout& layout,
                      PasswordProtector& passwords) {
  try {
    const fs::path path = layout.ChannelsFilePath();
    if (path.empty()) return false;
    XmlDocument document;
    // The user's subscriptions and sealed passwords: a file made readable by others before is
    // narrowed too.
    return document.NewDocument() && WriteChannelsFile(document, store, passwords) &&
           document.Save(path, FileAccess::UserOnly);
  } catch (const std::exception&) {
    return false;
  }
}

bool SaveAll(ChannelStore& store, StorageLayout& layout, PasswordProtector& passwords,
             const StoredFeedGate& gate) {
  try {
    WriteChangedItemState(store, layout, gate);
  } catch (const std::exception&) {
    return false;
  }
  return SaveChannelsFile(store, layout, passwords);
}

bool Close(ChannelStore& store, StorageLayout& layout, PasswordProtector& passwords) {
  const bool saved = SaveAll(store, layout, passwords);
  store.categories.clear();
  layout.ForgetDataFolder();
  return saved;
}

}  // namespace tw
