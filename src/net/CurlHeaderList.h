#pragma once

// Owns the list of extra request headers that one request hands libcurl; it must outlive the
// request.

#include <curl/curl.h>

#include <string_view>

namespace tw {

class CurlHeaderList {
public:
  CurlHeaderList() = default;
  ~CurlHeaderList();
  CurlHeaderList(const CurlHeaderList&) = delete;
  CurlHeaderList& operator=(const CurlHeaderList&) = delete;

  // Adds "Name: value". A value that could end the header and begin another (a line break or a
  // NUL in it, as a stored value might hold) is not sent; false then, and when memory runs out.
  bool Add(std::string_view name, std::string_view value);
  // None while the list is empty.
  curl_slist* get() const { return list_; }

private:
  curl_slist* list_ = nullptr;
};

}  // namespace tw
