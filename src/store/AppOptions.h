#pragma once

// The six settings that outlive the channels file, and where the reader's window was; kept in the
// options file, not in the channels file.

#include <cstdint>
#include <string>

namespace tw {

struct AppOptions {
  // "\" is main memory; "\" followed by a card's folder name is that storage card.
  std::u16string StorageVolume = u"\\";
  std::uint32_t FitToScreen = 1;
  std::uint32_t ClearType = 1;
  // 0 smallest ... 4 largest; other values are kept as read and shown as medium.
  std::uint32_t TextSize = 2;
  std::uint32_t ShowImages = 1;
  std::uint32_t AddressBar = 1;
  // The reader's window as it was left, size and place, in the form the windowing code keeps it
  // (Base64 text); empty until a window was left.
  std::string WindowGeometry;

  friend bool operator==(const AppOptions&, const AppOptions&) = default;
};

}  // namespace tw
