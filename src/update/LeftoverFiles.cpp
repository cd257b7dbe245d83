#include "LeftoverFiles.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "AtomicFile.h"
#include "FeedFetch.h"
#include "PartFile.h"
#include "StorageNames.h"
#include "Text.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

// The name a leftover stands for: what a temporary file was to be saved as, and a part file's
// target.
struct WrittenName {
  std::string base;
  bool temporary = false;
  bool partial = false;
};

WrittenName WrittenNameOf(std::string_view name) {
  WrittenName written;
  if (const std::optional<std::string_view> target = TemporaryFileTarget(name)) {
    written.temporary = true;
    name = *target;
  }
  written.partial = name.ends_with(kPartFileSuffix);
  if (written.partial) name.remove_suffix(kPartFileSuffix.size());
  written.base = name;
  return written;
}

// The names at the top of the data folder that belong to the channels file and to the store's
// channels.
class TopLevelNames {
public:
  TopLevelNames(const ChannelStore& store, std::string channelsFile)
      : channelsFile_(std::move(channelsFile)) {
    for (const auto& category : store.categories) {
      for (const auto& channel : category->Channels()) {
        const std::string feed = ToNarrow(StoredFeedFileName(channel->ID));
        feeds_.insert(feed);
        for (const std::u16string_view suffix : {kFetchAheadSuffix, kSingleRefreshSuffix}) {
          copies_.insert(feed + ToNarrow(suffix));
        }
        pictures_.insert(ToNarrow(ImageBaseName(channel->ID)));
      }
    }
  }

  bool IsLeftover(std::string_view name) const {
    const WrittenName written = WrittenNameOf(name);
    // A copy of a feed is a leftover however far it came.
    if (copies_.contains(written.base)) return true;
    if (!written.temporary && !written.partial) return false;
    // The channels file's saves, and a move's copies of it and of the copies kept of it.
    return written.base.starts_with(channelsFile_) || feeds_.contains(written.base) ||
           pictures_.contains(written.base.substr(0, written.base.find('.')));
  }

private:
  std::string channelsFile_;
  std::unordered_set<std::string> feeds_;
  std::unordered_set<std::string> copies_;
  std::unordered_set<std::string> pictures_;
};

// The channel's folder holds nothing but the channel's own files.
bool IsChannelFolderLeftover(std::string_view name) {
  const WrittenName written = WrittenNameOf(name);
  return written.temporary || (written.partial && !IsPodcastFileName(ToWide(written.base)));
}

// Files only: links and folders are no one's leftovers.
template <typename IsLeftover>
void RemoveFilesIn(const fs::path& folder, IsLeftover&& isLeftover) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    if (entry->symlink_status(ignored).type() != fs::file_type::regular) continue;
    if (isLeftover(entry->path().filename().string())) fs::remove(entry->path(), ignored);
  }
}

}  // namespace

void RemoveLeftoverFiles(const ChannelStore& store, StorageLayout& layout) {
  const std::optional<fs::path> folder = layout.DataFolder();
  if (!folder) return;
  try {
    const TopLevelNames names(store, layout.ChannelsFilePath().filename().string());
    RemoveFilesIn(*folder, [&names](std::string_view name) { return names.IsLeftover(name); });
  } catch (const std::exception&) {
    // Out of memory: the leftovers wait for the next time.
  }
}

void RemoveChannelLeftovers(std::int32_t channelId, StorageLayout& layout) {
  const std::optional<fs::path> folder = layout.DataPath(ChannelFolderName(channelId));
  if (!folder) return;
  try {
    RemoveFilesIn(*folder, IsChannelFolderLeftover);
  } catch (const std::exception&) {
    // As above.
  }
}

}  // namespace tw
