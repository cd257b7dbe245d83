#pragma once

// What kind of device the reader runs as. The desktop is neither a Smartphone nor a Pocket PC; the
// phone kinds are kept so that their soft-key, Back-key and timer behaviour can be exercised.

namespace tw {

struct Platform {
  // 1-3 Pocket PC and older devices, 4 anything else (the desktop), 10-12 Smartphones.
  int PlatformKind = 4;
  bool IsSmartphone = false;
};

inline constexpr Platform kDesktopPlatform{};

}  // namespace tw
