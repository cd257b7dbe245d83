#include "Volumes.h"

#include <algorithm>
#include <system_error>

#include "Text.h"
#include "UserFolders.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> DesktopMountRoots() {
  const auto user = LoginName();
  if (!user) return {};
  return {fs::path("/media") / *user, fs::path("/run/media") / *user};
}

}  // namespace

SystemVolumes::SystemVolumes() : SystemVolumes(DesktopMountRoots()) {}

SystemVolumes::SystemVolumes(std::vector<fs::path> mountRoots)
    : mountRoots_(std::move(mountRoots)) {}

// The desktop removes a card's mount folder when the card is unmounted, so every folder found here
// is a card that is present.
std::vector<SystemVolumes::Card> SystemVolumes::Cards() const {
  std::vector<Card> cards;
  for (const fs::path& root : mountRoots_) {
    std::error_code error;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
      if (it->is_directory(error))
        cards.push_back({ToWide(it->path().filename().string()), it->path()});
    }
  }
  std::stable_sort(cards.begin(), cards.end(),
                   [](const Card& a, const Card& b) { return a.name < b.name; });
  // A name under both roots can only be told apart by its place, so the first root wins.
  cards.erase(std::unique(cards.begin(), cards.end(),
                          [](const Card& a, const Card& b) { return a.name == b.name; }),
              cards.end());
  return cards;
}

std::vector<std::u16string> SystemVolumes::CardNames() const {
  std::vector<std::u16string> names;
  for (const Card& card : Cards()) names.push_back(card.name);
  return names;
}

std::optional<fs::path> SystemVolumes::DocumentsFolderOf(std::u16string_view volume) const {
  if (volume == u"\\") return DocumentsFolder();
  if (volume.size() < 2 || volume.front() != u'\\') return std::nullopt;
  const std::u16string_view name = volume.substr(1);
  for (const Card& card : Cards()) {
    if (card.name == name) return card.mountPoint / "Documents";
  }
  return std::nullopt;
}

}  // namespace tw
