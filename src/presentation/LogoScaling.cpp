#include "LogoScaling.h"

namespace tw {

namespace {

// a × b ÷ c, truncated toward zero. The product is formed in 64 bits: a feed may record a size
// so large that a 32-bit product would overflow.
std::int32_t Proportion(std::int32_t a, std::int32_t b, std::int32_t c) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(a) * b / c);
}

}  // namespace

LogoSize ScaleLogo(std::int32_t recordedWidth, std::int32_t recordedHeight, const ViewRect& view) {
  if (view.IsEmpty()) return {recordedWidth, recordedHeight};
  if (recordedWidth == 0 || recordedHeight == 0)
    return {recordedWidth, view.Height() - kHeaderViewMargin};
  if (view.Width() < recordedWidth) {
    const std::int32_t width = view.Width() - kHeaderViewMargin;
    return {width, Proportion(recordedHeight, width, recordedWidth)};
  }
  if (view.Height() < recordedHeight) {
    const std::int32_t height = view.Height() - kHeaderViewMargin;
    return {Proportion(recordedWidth, height, recordedHeight), height};
  }
  return {recordedWidth, recordedHeight};
}

}  // namespace tw
