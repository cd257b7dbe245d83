#pragma once

// Which channels are being refreshed right now, so that no two threads write one channel's files
// at once. A refresh asked for while one runs is not started; its completion, if it has one,
// waits for the running refresh and runs when that one ends, so that whoever asked is not left
// waiting. Channels are named by their IDs.
//
// A channel that has left the store is passed over by a refresh of all channels that has not
// reached it yet: the run only knows it from its snapshot.
//
// Stored feeds are written outside refreshes too (a save, Mark All), on whichever thread, but only
// while no refresh holds the channel; a refresh claimed during such a write waits for it before it
// touches the channel's files, so that neither replaces the other's file with an older one.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "RefreshObserver.h"

namespace tw {

class RefreshClaims {
public:
  // True when the channel was free and is now being refreshed by the caller. Otherwise a given
  // completion is kept for the refresh that runs.
  bool Claim(std::int32_t channelId, const RefreshCompletion& waiting = {});
  // As Claim, but false, keeping nothing, for a channel that has left the store.
  bool ClaimUnlessLeft(std::int32_t channelId);
  // The channel has left the store. True when a refresh of it runs; the completion then waits for
  // that refresh to end.
  bool Leave(std::int32_t channelId, const RefreshCompletion& afterRefresh);
  // A new run begins: the channels that left are not in it.
  void ForgetLeft();
  // The channel is free again; the completions that waited for its refresh.
  std::vector<RefreshCompletion> Release(std::int32_t channelId);
  bool IsClaimed(std::int32_t channelId) const;
  bool AnyClaimed() const;

  // False, holding nothing, while a refresh (or another write) holds the channel.
  bool BeginWrite(std::int32_t channelId);
  void EndWrite(std::int32_t channelId);
  // Returns once no write of the channel's stored feed is under way.
  void AwaitWrite(std::int32_t channelId) const;

private:
  mutable std::mutex mutex_;
  std::unordered_map<std::int32_t, std::vector<RefreshCompletion>> claimed_;
  std::unordered_set<std::int32_t> left_;
  std::unordered_set<std::int32_t> writing_;
  mutable std::condition_variable writeEnded_;
};

}  // namespace tw
