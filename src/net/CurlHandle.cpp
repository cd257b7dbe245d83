#include "CurlHandle.h"

#include <mutex>
#include <utility>

namespace tw {

namespace {

// curl_global_init is not safe to run twice at once, and transfers start on several threads. It
// is never undone: a worker may still be transferring while the process exits.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHandle::CurlHandle() : handle_((InitialiseCurlOnce(), curl_easy_init())) {}

CurlHandle::~CurlHandle() {
  if (handle_ != nullptr) curl_easy_cleanup(handle_);
}

CurlHandle::CurlHandle(CurlHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

// The handle given up is cleaned up when the other owner ends.
CurlHandle& CurlHandle::operator=(CurlHandle&& other) noexcept {
  std::swap(handle_, other.handle_);
  return *this;
}

}  // namespace tw
