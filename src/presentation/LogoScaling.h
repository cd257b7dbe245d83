#pragma once

#include <cstdint>

#include "ViewRect.h"

namespace tw {

// The header strip keeps two pixels free on each side of its content.
inline constexpr std::int32_t kHeaderViewMargin = 4;

// The width and height written into the logo's img tag; 0 leaves that attribute out.
struct LogoSize {
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend bool operator==(const LogoSize&, const LogoSize&) = default;
};

// Fits a logo of the size the feed recorded (0 when unknown) into the header view, keeping its
// proportions. A logo too wide for the view is fitted to the width alone, even when it is also too
// tall; one of unknown size gets the view's height. An empty view leaves the size as recorded.
LogoSize ScaleLogo(std::int32_t recordedWidth, std::int32_t recordedHeight, const ViewRect& view);

}  // namespace tw
