#pragma once

// The six settings that outlive the channels file, and where the reader's window was and how it was
// laid out; kept in the options file, not in the channels file.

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
  // 0: one screen at a time on a narrow window, side by side on a wide one; 1: always one screen;
  // 2: always side by side. Other values are kept as read and followed as 0.
  std::uint32_t ViewLayout = 0;
  // The widths of the side-by-side panes as the splitter keeps them (Base64 text); empty until the
  // panes were shown.
  std::string PaneSizes;

  friend bool operator==(const AppOptions&, const AppOptions&) = default;
};

}  // namespace tw
