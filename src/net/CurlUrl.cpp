#include "CurlUrl.h"

#include <utility>

namespace tw {

CurlUrl::CurlUrl() : handle_(curl_url()) {}

CurlUrl::~CurlUrl() {
  if (handle_ != nullptr) curl_url_cleanup(handle_);
}

CurlUrl::CurlUrl(CurlUrl&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

// The handle given up is cleaned up when the other owner ends.
CurlUrl& CurlUrl::operator=(CurlUrl&& other) noexcept {
  std::swap(handle_, other.handle_);
  return *this;
}

// Addresses typed by people or sent by careless servers hold spaces and raw UTF-8; they are
// encoded as a browser would instead of being refused.
bool CurlUrl::Set(std::string_view address) {
  if (handle_ == nullptr) return false;
  const std::string text(address);
  return curl_url_set(handle_, CURLUPART_URL, text.c_str(), CURLU_ALLOW_SPACE | CURLU_URLENCODE) ==
         CURLUE_OK;
}

std::optional<std::string> CurlUrl::Address() const { return Part(CURLUPART_URL); }

std::optional<std::string> CurlUrl::Scheme() const { return Part(CURLUPART_SCHEME); }

std::optional<std::string> CurlUrl::Part(CURLUPart part) const {
  if (handle_ == nullptr) return std::nullopt;
  char* text = nullptr;
  if (curl_url_get(handle_, part, &text, 0) != CURLUE_OK) return std::nullopt;
  std::string result(text);
  curl_free(text);
  return result;
}

}  // namespace tw
