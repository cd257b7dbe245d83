/*
 * Joins names and values into header lines, which libcurl copies into the list.
 */
#include "CurlHeaderList.h"

#include <string>

namespace tw {

CurlHeaderList::~CurlHeaderList() { curl_slist_free_all(list_); }

bool CurlHeaderList::Add(std::string_view name, std::string_view value) {
  // The explicit length 3 keeps the NUL in the set.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
  const std::string line = std::string(name) + ": " + std::string(value);
  curl_slist* longer = curl_slist_append(list_, line.c_str());
  // A failed append leaves the old list intact, still owned by list_.
  if (longer == nullptr) return false;
  list_ = longer;
  return true;
}

}  // namespace tw
