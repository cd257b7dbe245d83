#pragma once

// What the fuzz targets share: a scratch folder of the process for the files a target has to
// write, volumes whose main memory is in it, and the two ways a target turns bytes into text.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Volumes.h"

namespace tw::fuzz {

// A fresh folder made on first use and removed with everything in it when the process ends.
const std::filesystem::path& ScratchFolder();

// Main memory's documents folder is "Documents" in the scratch folder; there are no cards.
class ScratchVolumes final : public Volumes {
public:
  std::vector<std::u16string> CardNames() const override { return {}; }
  std::optional<std::filesystem::path> DocumentsFolderOf(
      std::u16string_view volume) const override;
};

std::string_view Bytes(const std::uint8_t* data, std::size_t size);
// The bytes taken two at a time as UTF-16 code units in the machine's order, so that lone
// surrogates and every other unit reach the code under test; an odd last byte is dropped.
std::u16string CodeUnits(std::string_view bytes);

// Aborts, so that libFuzzer keeps the input, when a property of a result does not hold.
void Require(bool holds, const char* what);

}  // namespace tw::fuzz
