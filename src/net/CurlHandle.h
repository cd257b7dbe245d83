#pragma once

// Owns one libcurl easy handle. The first handle also runs libcurl's global set-up, once for the
// process and safely from whichever worker thread comes first.

#include <curl/curl.h>

namespace tw {

class CurlHandle {
public:
  // Holds no handle when libcurl cannot make one.
  CurlHandle();
  ~CurlHandle();
  CurlHandle(CurlHandle&& other) noexcept;
  CurlHandle& operator=(CurlHandle&& other) noexcept;
  CurlHandle(const CurlHandle&) = delete;
  CurlHandle& operator=(const CurlHandle&) = delete;

  CURL* get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  template <typename Value>
  bool Set(CURLoption option, Value value) const {
    return curl_easy_setopt(handle_, option, value) == CURLE_OK;
  }

private:
  CURL* handle_;
};

}  // namespace tw
