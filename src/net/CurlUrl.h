#pragma once

// Owns one libcurl URL handle, used to resolve a redirect's Location against the address that
// answered with it.

#include <curl/curl.h>

#include <optional>
#include <string>
#include <string_view>

namespace tw {

class CurlUrl {
public:
  // Holds no handle when libcurl cannot make one; every operation then fails.
  CurlUrl();
  ~CurlUrl();
  CurlUrl(CurlUrl&& other) noexcept;
  CurlUrl& operator=(CurlUrl&& other) noexcept;
  CurlUrl(const CurlUrl&) = delete;
  CurlUrl& operator=(const CurlUrl&) = delete;

  // An absolute address replaces the one held; a relative one is resolved against it. False when
  // the result is not a valid address; the held one is then unchanged.
  bool Set(std::string_view address);
  // The held address in full, and its scheme in lower case; none before a successful Set.
  std::optional<std::string> Address() const;
  std::optional<std::string> Scheme() const;

private:
  std::optional<std::string> Part(CURLUPart part) const;

  CURLU* handle_;
};

}  // namespace tw
