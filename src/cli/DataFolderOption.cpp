#include "DataFolderOption.h"

#include <CLI/CLI.hpp>

namespace tw {

namespace {

// An empty name would put the channels file at the root of the file system.
const CLI::Validator kNamedFolder(
    [](const std::string& folder) {
      return folder.empty() ? std::string("the data folder must have a name") : std::string();
    },
    "");

}  // namespace

void DataFolderOption::Declare(CLI::App& program) {
  option_ = program
                .add_option("--data-dir", folder_,
                            "Work on the data folder DIR instead of the one the options choose")
                ->type_name("DIR")
                ->check(kNamedFolder);
}

std::optional<std::filesystem::path> DataFolderOption::Folder() const {
  if (option_ == nullptr || option_->count() == 0) return std::nullopt;
  return std::filesystem::path(folder_);
}

}  // namespace tw
