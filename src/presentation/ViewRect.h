#pragma once

#include <cstdint>

namespace tw {

// A view's client rectangle in pixels, right and bottom exclusive, as the screens lay it out.
struct ViewRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

}  // namespace tw
