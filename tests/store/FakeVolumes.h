#pragma once

// Volumes backed by a temporary folder: main memory is <root>/main, each card <root>/cards/<name>.
// Cards can be inserted and removed while a test runs.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "Volumes.h"

namespace tw::test {

class FakeVolumes : public Volumes {
public:
  explicit FakeVolumes(std::vector<std::u16string> cards = {}) : cards_(std::move(cards)) {}

  std::vector<std::u16string> CardNames() const override { return cards_; }

  std::optional<std::filesystem::path> DocumentsFolderOf(
      std::u16string_view volume) const override {
    if (volume == u"\\") return MainDocuments();
    if (!volume.starts_with(u'\\')) return std::nullopt;
    const std::u16string name(volume.substr(1));
    if (std::find(cards_.begin(), cards_.end(), name) == cards_.end()) return std::nullopt;
    return CardDocuments(name);
  }

  std::filesystem::path MainDocuments() const { return root_ / "main"; }
  std::filesystem::path CardDocuments(const std::u16string& name) const {
    return root_ / "cards" / std::filesystem::path(name) / "Documents";
  }
  void Insert(std::u16string name) { cards_.push_back(std::move(name)); }
  void Remove(const std::u16string& name) { std::erase(cards_, name); }

private:
  TempDir root_;
  std::vector<std::u16string> cards_;
};

}  // namespace tw::test
