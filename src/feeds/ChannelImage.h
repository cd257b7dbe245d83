#pragma once

#include <cstdint>

#include "Text.h"

namespace tw {

// The feed's picture, as the feed describes it.
struct ChannelImage {
  OptionalText url;
  // File name of the downloaded picture, relative to the data folder.
  OptionalText localName;
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend bool operator==(const ChannelImage&, const ChannelImage&) = default;
};

}  // namespace tw
