/*
 * Closes the held descriptor on destruction or replacement; a move leaves -1 in the source, so
 * only one object closes it.
 */
#include "UniqueFd.h"

#include <unistd.h>

#include <utility>

namespace tw {

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

}  // namespace tw
