#include "StoreSession.h"

#include <string>
#include <system_error>

#include "ConsoleOutput.h"
#include "FileServices.h"
#include "LeftoverFiles.h"
#include "Options.h"
#include "StorePersistence.h"
#include "Text.h"

namespace tw {

namespace {

// The reader keeps the key that seals passwords beside its options; an unknown home leaves no key.
std::filesystem::path KeyFolder() {
  const auto optionsFile = OptionsFilePath();
  return optionsFile ? optionsFile->parent_path() : std::filesystem::path();
}

}  // namespace

StoreSession::StoreSession(const std::optional<std::filesystem::path>& dataFolder)
    : layout_(volumes_, store_.Options()), passwords_(KeyFolder()) {
  ReadOptions(store_.Options(), volumes_);
  if (dataFolder) layout_.UseDataFolder(*dataFolder);
}

bool StoreSession::Open(StoreAccess access) {
  // A card that is gone sends the data to main memory; a script should hear of it.
  if (const OptionalText notice = layout_.TakeFallbackNotice()) PrintError(ToNarrow(*notice));
  if (!DataFolderUsable(access) || !Lock(access)) return false;
  const ChannelsFileOpening opening = OpenChannelsFile(
      store_, layout_, passwords_,
      access == StoreAccess::Read ? StoreOpening::ReadOnly : StoreOpening::ForWriting);
  if (opening.existed && !opening.read) {
    PrintError(ToNarrow(OpenFailureMessage(opening)));
    return false;
  }
  if (access != StoreAccess::Read) RemoveLeftoverFiles(store_, layout_);
  return true;
}

// Without a home there is no data folder at all; the save says so.
bool StoreSession::DataFolderUsable(StoreAccess access) {
  const std::optional<std::filesystem::path> folder = layout_.DataFolder();
  if (!folder) return true;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(*folder, error);
  if (std::filesystem::is_directory(status)) return true;
  const std::string name = "the data folder '" + folder->string() + "'";
  if (status.type() == std::filesystem::file_type::not_found) {
    if (access == StoreAccess::Create) return true;
    PrintError(name + " does not exist");
  } else if (status.type() == std::filesystem::file_type::none) {
    PrintError("cannot reach " + name + ": " + error.message());
  } else {
    PrintError(name + " is not a folder");
  }
  return false;
}

// A folder that cannot be made or locked cannot be written either, so nothing is refused then:
// the save says what went wrong.
bool StoreSession::Lock(StoreAccess access) {
  const std::optional<std::filesystem::path> folder = layout_.DataFolder();
  if (!folder) return true;
  if (access == StoreAccess::Create) CreateFolderPath(*folder);
  lock_ = FolderLock(*folder);
  if (lock_.State() != FolderLockState::InUse) return true;
  PrintError("the data folder '" + folder->string() + "' is in use by another Tidewire program");
  return false;
}

bool StoreSession::Save() {
  if (SaveAll(store_, layout_, passwords_)) return true;
  const std::filesystem::path path = layout_.ChannelsFilePath();
  PrintError(path.empty() ? std::string("there is no data folder to write the channels file in")
                          : "cannot write the channels file '" + path.string() + "'");
  return false;
}

}  // namespace tw
