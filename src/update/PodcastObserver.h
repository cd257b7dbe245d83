#pragma once

// How the podcast download that the user starts by hand shows itself, in values: the bytes that
// arrived and, at the end, the item and how its download went.
//
// Threads. Calls come from the download's worker, while it goes on; as for the RefreshObserver,
// an implementation handles them on the thread that owns the store and the screens.

#include <cstdint>

#include "Channel.h"
#include "RefreshObserver.h"
#include "RefreshResult.h"
#include "Text.h"

namespace tw {

struct PodcastResult {
  ItemKey item;
  RefreshOutcome outcome = RefreshOutcome::Failed;
  // With Failed: what the user is told, made by FailureText: "Failed to download the podcast;
  // Error code: 404 (not found)".
  OptionalText errorText;
};

class PodcastObserver {
public:
  virtual ~PodcastObserver() = default;

  // The download's progress strip counts the file's bytes, or the channel's progress steps when
  // the server gave no size. Every BeginPodcast is followed by an EndPodcast.
  virtual void BeginPodcast(std::int32_t channelId, std::int64_t steps) = 0;
  virtual void PodcastPosition(std::int32_t channelId, std::int64_t bytes) = 0;
  virtual void EndPodcast(std::int32_t channelId) = 0;
  // The download has ended, whatever its outcome: the item's headline row shows its file as it
  // is now, and a given completion is to run on the thread that owns the store.
  virtual void PodcastDone(const PodcastResult& result, RefreshCompletion completion) = 0;
};

}  // namespace tw
