#pragma once

// Where the data folder is: "TWChannelsData" in the documents folder of the volume that the
// `StorageVolume` option names, and the full paths of the files in it.
//
// When that volume is not present (a card was removed), the data folder is main memory's until the
// volume is looked up again, and a notice for the user is kept until someone takes it. The lookup
// is kept until `StorageVolume` changes or `ForgetDataFolder` is called, so that one session never
// splits its files between two volumes. Safe to call from worker threads, as long as
// `StorageVolume` itself changes only while no worker runs.
//
// A tool that is told which data folder to work on names it with `UseDataFolder`; the volumes and
// the option then play no part in where the data folder is.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "AppOptions.h"
#include "Text.h"
#include "Volumes.h"

namespace tw {

class StorageLayout {
public:
  StorageLayout(const Volumes& volumes, const AppOptions& options);
  StorageLayout(const StorageLayout&) = delete;
  StorageLayout& operator=(const StorageLayout&) = delete;

  // The data folder from now on, for as long as the layout lives, whatever `StorageVolume` says;
  // an empty path leaves no data folder at all.
  void UseDataFolder(std::filesystem::path folder);

  // None when the volume is not present.
  std::optional<std::filesystem::path> DocumentsFolderOf(std::u16string_view volume) const;
  std::optional<std::filesystem::path> DataFolderOf(std::u16string_view volume) const;

  // None only when not even main memory has a documents folder.
  std::optional<std::filesystem::path> DataFolder();
  // The data folder, "/", the relative name ("\" in the name reads as "/"); none for an absent
  // name.
  std::optional<std::filesystem::path> DataPath(const OptionalText& relativeName);
  // "TWChannels.opml" in the data folder; empty when there is no data folder.
  std::filesystem::path ChannelsFilePath();
  bool ChannelsFileExists();
  // Closing the store lets the next use look the volume up again, so that a card inserted since is
  // used.
  void ForgetDataFolder();

  int StorageCardCount() const;
  // The card at that place (from 0); none when there are fewer cards.
  OptionalText StorageCardName(int index) const;

  // The message that the data folder fell back to main memory (looking it up first), once; none
  // afterwards and when it did not fall back.
  OptionalText TakeFallbackNotice();

private:
  std::optional<std::filesystem::path> DataFolderLocked();

  const Volumes& volumes_;
  const AppOptions& options_;
  std::mutex mutex_;
  std::optional<std::filesystem::path> chosenDataFolder_;
  // The volume the data folder was looked up for, and the result.
  OptionalText lookedUpVolume_;
  std::optional<std::filesystem::path> dataFolder_;
  bool fellBack_ = false;
  OptionalText fallbackNotice_;
};

}  // namespace tw
