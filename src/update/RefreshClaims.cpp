/*
 * Keeps, under one mutex, which channels are being refreshed, which have left and which are being
 * written. A claim is an entry in claimed_ whose value holds the waiting completions until Release
 * hands them back. Claiming does not look at writing_, so a refresh calls AwaitWrite after its
 * claim; BeginWrite refuses claimed channels, so no new write can slip in between.
 */
#include "RefreshClaims.h"

#include <utility>

namespace tw {

bool RefreshClaims::Claim(std::int32_t channelId, const RefreshCompletion& waiting) {
  const std::lock_guard lock(mutex_);
  const auto [entry, claimed] = claimed_.try_emplace(channelId);
  if (!claimed && waiting) entry->second.push_back(waiting);
  return claimed;
}

bool RefreshClaims::ClaimUnlessLeft(std::int32_t channelId) {
  const std::lock_guard lock(mutex_);
  return !left_.contains(channelId) && claimed_.try_emplace(channelId).second;
}

bool RefreshClaims::Leave(std::int32_t channelId, const RefreshCompletion& afterRefresh) {
  const std::lock_guard lock(mutex_);
  left_.insert(channelId);
  const auto found = claimed_.find(channelId);
  if (found == claimed_.end()) return false;
  if (afterRefresh) found->second.push_back(afterRefresh);
  return true;
}

void RefreshClaims::ForgetLeft() {
  const std::lock_guard lock(mutex_);
  left_.clear();
}

std::vector<RefreshCompletion> RefreshClaims::Release(std::int32_t channelId) {
  const std::lock_guard lock(mutex_);
  const auto found = claimed_.find(channelId);
  if (found == claimed_.end()) return {};
  // Moved out before the erase destroys the entry, and returned so that none of them runs under
  // the mutex.
  std::vector<RefreshCompletion> waiting = std::move(found->second);
  claimed_.erase(found);
  return waiting;
}

bool RefreshClaims::IsClaimed(std::int32_t channelId) const {
  const std::lock_guard lock(mutex_);
  return claimed_.contains(channelId);
}

bool RefreshClaims::AnyClaimed() const {
  const std::lock_guard lock(mutex_);
  return !claimed_.empty();
}

bool RefreshClaims::BeginWrite(std::int32_t channelId) {
  const std::lock_guard lock(mutex_);
  return !claimed_.contains(channelId) && writing_.insert(channelId).second;
}

void RefreshClaims::EndWrite(std::int32_t channelId) {
  {
    const std::lock_guard lock(mutex_);
    writing_.erase(channelId);
  }
  writeEnded_.notify_all();
}

void RefreshClaims::AwaitWrite(std::int32_t channelId) const {
  std::unique_lock lock(mutex_);
  // One condition serves all channels, so a wake-up may be for another channel's write and the set
  // is checked again.
  writeEnded_.wait(lock, [this, channelId] { return !writing_.contains(channelId); });
}

}  // namespace tw
