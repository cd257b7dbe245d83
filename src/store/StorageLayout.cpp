/*
 * Turns a volume name into the data folder's path and builds the paths of files in it.
 * DataFolderLocked makes the choice: a folder set by UseDataFolder comes first, then the
 * remembered lookup, then a new lookup that may fall back to main memory and leave a notice.
 * DataFolder, with DataPath and ChannelsFilePath built on it, and TakeFallbackNotice reach it with
 * the mutex held.
 */
#include "StorageLayout.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "FileServices.h"
#include "Resources.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kMainMemory = u"\\";
constexpr std::u16string_view kDataFolderName = u"TWChannelsData";
constexpr std::u16string_view kChannelsFileName = u"TWChannels.opml";

// The message shows the name without its leading backslash: "\Card" becomes "Card".
std::u16string FallbackNotice(std::u16string_view volume) {
  const std::u16string_view card = volume.starts_with(u'\\') ? volume.substr(1) : volume;
  return ResourceString(StringId::StorageCardFallback, card);
}

fs::path Join(const fs::path& folder, std::u16string_view relativeName) {
  std::u16string name(relativeName);
  std::replace(name.begin(), name.end(), u'\\', u'/');
  // Joined as text: path's operator/ would let a name starting with "/" replace the folder.
  return fs::path(folder.native() + '/' + ToNarrow(name));
}

}  // namespace

// Both are kept by reference, so they must outlive the layout; a changed option is noticed at the
// next lookup.
StorageLayout::StorageLayout(const Volumes& volumes, const AppOptions& options)
    : volumes_(volumes), options_(options) {}

void StorageLayout::UseDataFolder(fs::path folder) {
  const std::lock_guard lock(mutex_);
  chosenDataFolder_ = std::move(folder);
}

std::optional<fs::path> StorageLayout::DocumentsFolderOf(std::u16string_view volume) const {
  return volumes_.DocumentsFolderOf(volume);
}

std::optional<fs::path> StorageLayout::DataFolderOf(std::u16string_view volume) const {
  const auto documents = DocumentsFolderOf(volume);
  if (!documents) return std::nullopt;
  return Join(*documents, kDataFolderName);
}

// The caller must hold `mutex_`, which cannot be locked twice by one thread; so this may call
// DataFolderOf, which takes no lock, but not DataFolder.
std::optional<fs::path> StorageLayout::DataFolderLocked() {
  if (chosenDataFolder_) {
    // Joining a name to an empty folder would put the file at the root of the file system.
    if (chosenDataFolder_->empty()) return std::nullopt;
    return chosenDataFolder_;
  }
  // A failed lookup is remembered too: the volume matches while `dataFolder_` is empty, and none
  // is returned without asking the volumes again.
  if (lookedUpVolume_ == options_.StorageVolume) return dataFolder_;
  lookedUpVolume_ = options_.StorageVolume;
  dataFolder_ = DataFolderOf(options_.StorageVolume);
  if (!dataFolder_ && options_.StorageVolume != kMainMemory) {
    dataFolder_ = DataFolderOf(kMainMemory);
    // ForgetDataFolder leaves `fellBack_` set, so a layout prepares the notice once, even when a
    // later lookup falls back again.
    if (!fellBack_) fallbackNotice_ = FallbackNotice(options_.StorageVolume);
    fellBack_ = true;
  }
  return dataFolder_;
}

std::optional<fs::path> StorageLayout::DataFolder() {
  const std::lock_guard lock(mutex_);
  return DataFolderLocked();
}

std::optional<fs::path> StorageLayout::DataPath(const OptionalText& relativeName) {
  if (!relativeName) return std::nullopt;
  const auto folder = DataFolder();
  if (!folder) return std::nullopt;
  return Join(*folder, *relativeName);
}

fs::path StorageLayout::ChannelsFilePath() {
  return DataPath(std::u16string(kChannelsFileName)).value_or(fs::path());
}

bool StorageLayout::ChannelsFileExists() { return FileExists(ChannelsFilePath()); }

void StorageLayout::ForgetDataFolder() {
  const std::lock_guard lock(mutex_);
  lookedUpVolume_.reset();
  dataFolder_.reset();
}

int StorageLayout::StorageCardCount() const {
  return static_cast<int>(volumes_.CardNames().size());
}

OptionalText StorageLayout::StorageCardName(int index) const {
  const std::vector<std::u16string> names = volumes_.CardNames();
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return std::nullopt;
  return names[static_cast<std::size_t>(index)];
}

OptionalText StorageLayout::TakeFallbackNotice() {
  const std::lock_guard lock(mutex_);
  DataFolderLocked();
  return std::exchange(fallbackNotice_, std::nullopt);
}

}  // namespace tw
