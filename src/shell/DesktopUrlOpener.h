#pragma once

#include "UrlOpener.h"

namespace tw {

// QDesktopServices: the desktop's own handler, with no shell in between.
class DesktopUrlOpener final : public UrlOpener {
public:
  bool Open(const QUrl& url) override;
};

}  // namespace tw
