#pragma once

// What kind of device the reader runs as. The desktop is neither a Smartphone nor a Pocket PC; the
// phone kinds are kept so that their soft-key, Back-key and timer behaviour can be exercised.

namespace tw {

// The kinds as device detection tells them apart, by system version and device type. Only the
// desktop has soft keys without being a Smartphone; the older Pocket PCs have buttons instead.
enum class PlatformKind : int {
  Version3Device = 1,
  Version3PocketPc = 2,
  Version4Device = 3,
  Desktop = 4,
  Version3Smartphone = 10,
  Version4Smartphone = 11,
  Version5Smartphone = 12,
};

struct Platform {
  tw::PlatformKind PlatformKind = tw::PlatformKind::Desktop;
  bool IsSmartphone = false;
};

inline constexpr Platform kDesktopPlatform{};

}  // namespace tw
