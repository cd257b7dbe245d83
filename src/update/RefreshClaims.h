#pragma once

// Which channels are being refreshed right now, so that no two threads rewrite one channel's
// stored feed and items at once. A refresh asked for while one runs is not started; its
// completion, if it has one, waits for the running refresh and runs when that one ends, so that
// whoever asked is not left waiting.

#include <mutex>
#include <unordered_map>
#include <vector>

#include "Channel.h"
#include "RefreshObserver.h"

namespace tw {

class RefreshClaims {
public:
  // True when the channel was free and is now being refreshed by the caller. Otherwise a given
  // completion is kept for the refresh that runs.
  bool Claim(const Channel& channel, const RefreshCompletion& waiting = {});
  // The channel is free again; the completions that waited for its refresh.
  std::vector<RefreshCompletion> Release(const Channel& channel);
  bool IsClaimed(const Channel& channel) const;
  bool AnyClaimed() const;

private:
  mutable std::mutex mutex_;
  // The refresh holds its channel alive, so the address stays the channel's while it is here.
  std::unordered_map<const Channel*, std::vector<RefreshCompletion>> claimed_;
};

}  // namespace tw
