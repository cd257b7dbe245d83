#include "RefreshClaims.h"

#include <utility>

namespace tw {

bool RefreshClaims::Claim(const Channel& channel, const RefreshCompletion& waiting) {
  const std::lock_guard lock(mutex_);
  const auto [entry, claimed] = claimed_.try_emplace(&channel);
  if (!claimed && waiting) entry->second.push_back(waiting);
  return claimed;
}

std::vector<RefreshCompletion> RefreshClaims::Release(const Channel& channel) {
  const std::lock_guard lock(mutex_);
  const auto found = claimed_.find(&channel);
  if (found == claimed_.end()) return {};
  std::vector<RefreshCompletion> waiting = std::move(found->second);
  claimed_.erase(found);
  return waiting;
}

bool RefreshClaims::IsClaimed(const Channel& channel) const {
  const std::lock_guard lock(mutex_);
  return claimed_.contains(&channel);
}

bool RefreshClaims::AnyClaimed() const {
  const std::lock_guard lock(mutex_);
  return !claimed_.empty();
}

}  // namespace tw
