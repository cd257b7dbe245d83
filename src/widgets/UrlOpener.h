#pragma once

// Hands an address to the desktop (the browser, the mail program). Behind an interface so that
// tests see what would leave the program.

class QUrl;

namespace tw {

class UrlOpener {
public:
  virtual ~UrlOpener() = default;
  // False when the desktop could not open it.
  virtual bool Open(const QUrl& url) = 0;
};

}  // namespace tw
