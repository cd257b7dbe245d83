#include "ChannelFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "AtomicFile.h"
#include "FileServices.h"
#include "FolderLock.h"
#include "StorageNames.h"
#include "StoredFeed.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// The parts of a relative name, split at "/" or "\"; none when a part is empty, "." or "..", so
// that the name can neither start at the root nor climb out of the data folder.
std::optional<std::vector<std::u16string_view>> NameParts(std::u16string_view name) {
  std::vector<std::u16string_view> parts;
  for (;;) {
    const std::size_t separator = name.find_first_of(u"/\\");
    const std::u16string_view part = name.substr(0, separator);
    if (part.empty() || part == u"." || part == u".." ||
        part.find(u'\0') != std::u16string_view::npos) {
      return std::nullopt;
    }
    parts.push_back(part);
    if (separator == std::u16string_view::npos) return parts;
    name.remove_prefix(separator + 1);
  }
}

bool IsOwnTopName(std::u16string_view name, int id) {
  const std::u16string picture = ImageBaseName(id);
  return name == StoredFeedFileName(id) ||
         (name.starts_with(picture) &&
          (name.size() == picture.size() || name[picture.size()] == u'.'));
}

bool BelongsToChannel(const std::vector<std::u16string_view>& parts, int id) {
  if (parts.size() == 1) return IsOwnTopName(parts.front(), id);
  return parts.front() == ChannelFolderName(id);
}

void GiveStoredFeedName(Channel& channel) {
  if (!channel.storedFeedName) channel.storedFeedName = StoredFeedFileName(channel.ID);
}

// A picture known by nothing but the stored feed is learnt from it, as the feed names it.
void LearnPictureName(Channel& channel, const std::optional<fs::path>& storedFeed) {
  ChannelImage& image = channel.image;
  if (!image.localName && !image.url && storedFeed) ReadStoredFeed(channel, *storedFeed);
  if (!image.localName) image.localName = ImageFileName(channel.ID, image.url);
}

std::vector<fs::path> EmbeddedImagePaths(const Channel& channel, StorageLayout& layout) {
  std::vector<fs::path> paths;
  for (const auto& item : channel.Items()) {
    for (const std::u16string& name : item->embeddedImages) {
      if (auto path = ConfinedDataPath(layout, channel.ID, name)) paths.push_back(std::move(*path));
    }
  }
  return paths;
}

// True when the file is gone afterwards, also when it was never there.
bool DeleteIfPresent(const fs::path& path) {
  std::error_code error;
  return !fs::exists(fs::symlink_status(path, error)) || DeleteFile(path);
}

// Links are not followed: what a link points at is not the data folder's.
fs::file_type TypeOf(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.symlink_status(error).type();
}

std::optional<std::vector<fs::directory_entry>> ListFolder(const fs::path& folder) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    entries.push_back(*entry);
  }
  if (error) return std::nullopt;
  return entries;
}

// Syncing a read-only descriptor is enough to put a file's data, or a folder's entries, on the
// disk.
bool SyncToDisk(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

// Copies into a temporary file beside the target and renames it over the target once it is on
// the disk, so that a full disk leaves at most a stray temporary file, never a cut file under the
// real name.
bool CopyIntoPlace(const fs::path& source, const fs::path& target) {
  std::string temporary = TemporaryFilePattern(target);
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  std::error_code error;
  bool placed = CopyFile(source, temporary) && SyncToDisk(temporary);
  if (placed) {
    fs::rename(temporary, target, error);
    placed = !error;
  }
  if (!placed) fs::remove(temporary, error);
  return placed;
}

// Copies every file below `from` to the same place below `to` and notes each source whose copy is
// in place. False when anything could not be copied; links and other special entries stay too.
bool CopyTree(const fs::path& from, const fs::path& to, std::vector<fs::path>& copied) {
  if (!CreateFolderPath(to)) return false;
  const auto entries = ListFolder(from);
  if (!entries) return false;
  bool all = true;
  std::vector<fs::path> copiedHere;
  for (const fs::directory_entry& entry : *entries) {
    // The lock belongs to the folder it locks: the reader that holds it keeps it there.
    if (entry.path().filename() == kFolderLockFileName) continue;
    const fs::path target = to / entry.path().filename();
    const fs::file_type type = TypeOf(entry);
    if (type == fs::file_type::directory) {
      all = CopyTree(entry.path(), target, copied) && all;
    } else if (type == fs::file_type::regular && CopyIntoPlace(entry.path(), target)) {
      copiedHere.push_back(entry.path());
    } else {
      all = false;
    }
  }
  // The old copies may go only once the new folder's entries are on the disk as well.
  if (!SyncToDisk(to)) return false;
  copied.insert(copied.end(), copiedHere.begin(), copiedHere.end());
  return all;
}

// Deepest first; a folder that still holds anything is left with its contents.
void RemoveEmptyFolders(const fs::path& folder) {
  if (const auto entries = ListFolder(folder)) {
    for (const fs::directory_entry& entry : *entries) {
      if (TypeOf(entry) == fs::file_type::directory) RemoveEmptyFolders(entry.path());
    }
  }
  std::error_code ignored;
  fs::remove(folder, ignored);
}

fs::path Canonical(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : canonical;
}

bool IsWithin(const fs::path& path, const fs::path& folder) {
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
         folder.end();
}

}  // namespace

std::optional<fs::path> ConfinedDataPath(StorageLayout& layout, int channelId,
                                         const OptionalText& relativeName) {
  if (!relativeName) return std::nullopt;
  const auto parts = NameParts(*relativeName);
  if (!parts || !BelongsToChannel(*parts, channelId)) return std::nullopt;
  return layout.DataPath(relativeName);
}

std::optional<fs::path> DataFolderPath(StorageLayout& layout, std::u16string_view relativeName) {
  if (!NameParts(relativeName)) return std::nullopt;
  return layout.DataPath(std::u16string(relativeName));
}

OptionalText PodcastNameOf(const Channel& channel, const FeedItem& item) {
  if (!item.HasEnclosure()) return std::nullopt;
  return PodcastFileName(channel.ID, *item.enclosureUrl, item.mediaKind);
}

OptionalText StoryNameOf(const Channel& channel, const FeedItem& item) {
  if (!item.link || item.link->empty()) return std::nullopt;
  return StoryFileName(channel.ID, *item.link);
}

bool StoredFeedExists(Channel& channel, StorageLayout& layout) {
  if (!channel.xmlUrl) return false;
  GiveStoredFeedName(channel);
  const auto path = ConfinedDataPath(layout, channel.ID, channel.storedFeedName);
  return path && FileExists(*path);
}

bool PodcastExists(const Channel& channel, const FeedItem& item, StorageLayout& layout) {
  const auto path = layout.DataPath(PodcastNameOf(channel, item));
  return path && FileExists(*path);
}

std::uintmax_t OfflineFilesSize(int channelId, StorageLayout& layout) {
  const std::optional<fs::path> folder = layout.DataPath(ChannelFolderName(channelId));
  const auto entries = folder ? ListFolder(*folder) : std::nullopt;
  if (!entries) return 0;
  std::uintmax_t size = 0;
  for (const fs::directory_entry& entry : *entries) {
    std::error_code error;
    if (TypeOf(entry) != fs::file_type::regular) continue;
    const std::uintmax_t bytes = entry.file_size(error);
    if (!error) size += bytes;
  }
  return size;
}

bool DeleteChannelFiles(Channel& channel, StorageLayout& layout) {
  GiveStoredFeedName(channel);
  const auto storedFeed = ConfinedDataPath(layout, channel.ID, channel.storedFeedName);
  LearnPictureName(channel, storedFeed);

  std::vector<fs::path> files = EmbeddedImagePaths(channel, layout);
  if (auto picture = ConfinedDataPath(layout, channel.ID, channel.image.localName))
    files.push_back(std::move(*picture));
  if (storedFeed) files.push_back(*storedFeed);
  bool gone = true;
  for (const fs::path& file : files) gone = DeleteIfPresent(file) && gone;

  // The folder also holds the stories and podcasts of items that are no longer in the list, and
  // the parts of broken podcast downloads. Nobody else uses it, and a channel that is later given
  // the same ID must not take those files for its own.
  if (const auto folder = layout.DataPath(ChannelFolderName(channel.ID))) {
    std::error_code error;
    fs::remove_all(*folder, error);
    gone = gone && !error;
  }
  return gone;
}

DataFolderMove MoveDataFolder(StorageLayout& layout, std::u16string_view newVolume) {
  const auto from = layout.DataFolder();
  const auto to = layout.DataFolderOf(newVolume);
  if (!to) return DataFolderMove::SomeFilesStayed;
  if (!from || !FileExists(*from)) return DataFolderMove::MovedAll;
  const fs::path oldFolder = Canonical(*from);
  const fs::path newFolder = Canonical(*to);
  if (oldFolder == newFolder) return DataFolderMove::MovedAll;
  // A folder moved into itself would copy its own copies without end.
  if (IsWithin(newFolder, oldFolder)) return DataFolderMove::SomeFilesStayed;

  std::vector<fs::path> copied;
  bool all = CopyTree(oldFolder, newFolder, copied);
  for (const fs::path& file : copied) all = DeleteFile(file) && all;
  RemoveEmptyFolders(oldFolder);
  return all ? DataFolderMove::MovedAll : DataFolderMove::SomeFilesStayed;
}

}  // namespace tw
