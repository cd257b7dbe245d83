#pragma once

// "--data-dir DIR": the data folder to work on instead of the one the options choose, so that a
// script or a test can keep a data folder of its own beside the reader's.

#include <filesystem>
#include <optional>
#include <string>

#include "GlobalOption.h"

namespace CLI {
class Option;
}

namespace tw {

class DataFolderOption final : public GlobalOption {
public:
  void Declare(CLI::App& program) override;
  // None when the option was not given: the options then decide, as they do for the reader.
  std::optional<std::filesystem::path> Folder() const;

private:
  std::string folder_;
  const CLI::Option* option_ = nullptr;
};

}  // namespace tw
