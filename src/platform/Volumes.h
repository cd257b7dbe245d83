#pragma once

// The storage volumes the data folder can live on. A volume is named by a text: "\" for main memory
// and "\" followed by a card's folder name for a storage card, the form the options keep.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Volumes {
public:
  virtual ~Volumes() = default;
  // The folder names of the storage cards present now, in the order the user is shown them; never
  // an empty name.
  virtual std::vector<std::u16string> CardNames() const = 0;
  // The documents folder of a volume; none when the volume is not present. The folder itself need
  // not exist yet.
  virtual std::optional<std::filesystem::path> DocumentsFolderOf(
      std::u16string_view volume) const = 0;
};

// Main memory is the user's documents folder; storage cards are the removable volumes that the
// desktop mounts under /media/<user> or /run/media/<user>, each with its documents in "Documents".
class SystemVolumes final : public Volumes {
public:
  SystemVolumes();
  // Cards are the sub-folders of these folders.
  explicit SystemVolumes(std::vector<std::filesystem::path> mountRoots);

  std::vector<std::u16string> CardNames() const override;
  std::optional<std::filesystem::path> DocumentsFolderOf(std::u16string_view volume) const override;

private:
  struct Card {
    std::u16string name;
    std::filesystem::path mountPoint;
  };
  std::vector<Card> Cards() const;

  std::vector<std::filesystem::path> mountRoots_;
};

}  // namespace tw
