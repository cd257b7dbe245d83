#pragma once

// How refreshes and podcast downloads show themselves: whatever displays them (the reader's
// screens, the command-line program, a test) implements this one interface.
//
// Threads. Every call comes from a worker thread, while the worker goes on. An implementation
// must neither block for long nor call back into the engine: the reader queues each call onto its
// user-interface thread and handles it there. Channels come as shared pointers so that a queued
// call still has its channel when the user has deleted it meanwhile.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Channel.h"
#include "FeedItem.h"
#include "StringId.h"

namespace tw {

using ChannelPtr = std::shared_ptr<Channel>;
using ChannelList = std::vector<ChannelPtr>;

// Runs on the user-interface thread once a single refresh has ended, whatever its outcome.
using RefreshCompletion = std::function<void(const ChannelPtr& channel)>;

enum class RefreshOutcome {
  Refreshed,
  // The channel shows why in its error text; a channel without an address is left untouched.
  Failed,
  // Stopped by the user: the channel kept its status, error text and items.
  Stopped,
};

class RefreshObserver {
public:
  virtual ~RefreshObserver() = default;

  // The channel's status changed; its row icon follows.
  virtual void ChannelStatusChanged(const ChannelPtr& channel) = 0;
  // A refresh brought fresh items and counts; the whole row follows, and may leave a list that
  // shows only channels with new items.
  virtual void ChannelUpdated(const ChannelPtr& channel) = 0;

  // The progress strip of the work on this channel. Without a text the strip keeps the text it
  // shows; the step count is never 0. Every BeginProgress is followed by an EndProgress.
  virtual void BeginProgress(const ChannelPtr& channel, std::optional<StringId> text,
                             std::int64_t steps) = 0;
  virtual void StepProgress(const ChannelPtr& channel, std::optional<StringId> text) = 0;
  virtual void SetProgressPos(const ChannelPtr& channel, std::int64_t position) = 0;
  virtual void EndProgress(const ChannelPtr& channel) = 0;

  // A podcast of the item arrived, so its headline row shows the file as present. The item may
  // have left the channel by the time the call is handled, which its key then tells.
  virtual void ItemRowChanged(const ChannelPtr& channel, const ItemKey& item) = 0;

  // The work on the channel has ended. Comes after every refresh of a channel and after every
  // podcast download; a given completion is to be run on the user-interface thread.
  virtual void RefreshDone(const ChannelPtr& channel, RefreshOutcome outcome,
                           RefreshCompletion completion) = 0;
};

}  // namespace tw
