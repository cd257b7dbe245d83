#pragma once

// How refreshes show themselves: whatever displays them (the reader's screens, the command-line
// program, a test) implements this one interface. Everything comes as values: channels by their
// IDs, and what a refresh brought as a RefreshResult.
//
// Threads. Calls come from the thread that runs the refresh, a worker for the reader, while the
// refresh goes on. An implementation must neither block for long nor call back into the engine;
// what it does with the store and the screens it does on the thread that owns them: the reader
// queues each call onto its user-interface thread and handles it there.

#include <cstdint>
#include <functional>
#include <optional>

#include "Channel.h"
#include "RefreshResult.h"
#include "StringId.h"

namespace tw {

// Runs on the thread that owns the store once a single refresh has ended, whatever its outcome,
// with the channel as the refresh left it; none when the channel has left the store meanwhile.
using RefreshCompletion = std::function<void(const ChannelPtr& channel)>;

class RefreshObserver {
public:
  virtual ~RefreshObserver() = default;

  // The channel's refresh has begun; its row shows it as updating until the result comes.
  virtual void RefreshBegun(std::int32_t channelId) = 0;

  // The progress strip of the work on this channel. Without a text the strip keeps the text it
  // shows; the step count is never 0. Every BeginProgress is followed by an EndProgress.
  virtual void BeginProgress(std::int32_t channelId, std::optional<StringId> text,
                             std::int64_t steps) = 0;
  virtual void StepProgress(std::int32_t channelId, std::optional<StringId> text) = 0;
  virtual void SetProgressPos(std::int32_t channelId, std::int64_t position) = 0;
  virtual void EndProgress(std::int32_t channelId) = 0;

  // What a refresh brought, once for every refresh and before its EndProgress: the owner of the
  // store applies it (ApplyRefreshResult) and shows the channel as it is then.
  virtual void RefreshResultReady(RefreshResult result) = 0;

  // The work on the channel has ended; a given completion is to be run on the thread that owns
  // the store, after the result.
  virtual void RefreshDone(std::int32_t channelId, RefreshOutcome outcome,
                           RefreshCompletion completion) = 0;

  // A refresh of all channels has ended; the owner of the store stamps it
  // (StampAfterRefreshAll).
  virtual void RefreshAllDone(const RefreshTally& tally) = 0;
};

}  // namespace tw
