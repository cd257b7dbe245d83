#pragma once

// Brings channels up to date: one channel at a time on a worker of its own, or every channel of
// the store (all of them, or those whose update interval has run out) on one worker that fetches
// the next channels' feeds ahead while it processes them in order.
//
// Threads. The public operations are called from the thread that owns the store (the
// user-interface thread, or the command-line program's main thread); the stop (TransferStops) may
// be asked for from anywhere, a signal handler included. They take a snapshot of each channel
// there (RefreshSnapshot), and the workers work on the snapshots alone: they never touch the
// store, a channel or a widget. Everything a refresh shows or brings goes through the
// RefreshObserver as values, and its owner applies each RefreshResult to the store on its own
// thread. A refresh asked for while the same channel is being refreshed is not started. The
// engine owns its workers: its destructor stops them and waits for them.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ChannelRefresh.h"
#include "ChannelStore.h"
#include "FeedFetch.h"
#include "FetchAhead.h"
#include "RefreshClaims.h"
#include "RefreshObserver.h"
#include "RefreshResult.h"
#include "RefreshServices.h"
#include "RefreshSnapshot.h"
#include "ServerWaits.h"
#include "WorkerThreads.h"

namespace tw {

// The main window's timer for automatic refreshes.
inline constexpr int kAutoUpdateTimerId = 100;
inline constexpr std::chrono::milliseconds kAutoUpdatePeriod{30000};

// What a timer tick decides: start a refresh of the due channels when auto update is on, no
// refresh runs, and some channel of the store is due (IsChannelDueNow: neither backing off nor on
// a server that asked to be left alone).
bool TimerTickStartsRefresh(const ChannelStore& store, bool refreshRunning);

// Every channel of the store in store order, each once.
ChannelList StoreChannels(const ChannelStore& store);

// How a refresh of one channel meets the engine's run state (Running, Stop).
enum class SingleRefresh {
  // Opening a channel that needs its feed first: the run state neither changes nor holds it back.
  Aside,
  // Download Channel: a stop asked for earlier no longer holds.
  Anew,
  // Refresh Channel: as Anew, and the engine counts as running until the refresh's completion has
  // run, which also forgets a stop asked for meanwhile.
  Running,
};

class RefreshEngine {
public:
  explicit RefreshEngine(RefreshServices services);
  ~RefreshEngine();
  RefreshEngine(const RefreshEngine&) = delete;
  RefreshEngine& operator=(const RefreshEngine&) = delete;

  // Refreshes the channel on a worker, or in this thread. How it went comes to the observer as
  // the refresh's result and with RefreshDone, which brings the completion. False when the
  // refresh was not started: no channel; the channel is being refreshed already (the completion
  // then runs when that refresh ends); no worker could be made (the completion comes at once, as
  // for a failure).
  bool RefreshChannel(ChannelPtr channel, bool onWorker, RefreshCompletion completion = {},
                      SingleRefresh kind = SingleRefresh::Aside);

  // Refreshes on a worker every channel (force) or every due one: first the listed channels in
  // their order (the category screen's rows as they stand now), then the rest of the store in
  // store order, none twice. Saves the store first, in this thread. False when a refresh of all
  // channels runs already or no worker could be made. A forced refresh asks every server once
  // more, whatever it said before; in any run, a server that asks to be left alone is not asked
  // again by the channels after, which fail with kDownloadServerWaits.
  bool RefreshAll(bool force, const ChannelList& listed);
  // The same in this thread, whose observer calls come in this thread too, but for completions
  // that waited for a channel's logo; none when a refresh of all channels runs already.
  std::optional<RefreshTally> RefreshAllNow(bool force, const ChannelList& listed);

  // The channel has left the store: a refresh of all channels that has not reached it passes it
  // over. True when a refresh of it runs; the completion (with no channel) then comes once that
  // refresh has ended. False when nothing refreshes the channel any more.
  bool ChannelLeft(std::int32_t channelId, RefreshCompletion afterRefresh);

  // A refresh of all channels runs, or a single refresh started as SingleRefresh::Running: the
  // refresh commands then turn into Stop Refresh.
  bool Running() const;
  // Stop Refresh: every refresh ends its transfers, and a refresh of all channels begins no
  // further channel. Forgotten when a refresh of all channels begins or ends.
  void Stop();
  bool StopAsked() const;
  // A refresh of all channels or of any single channel is under way.
  bool Busy() const;
  bool IsRefreshing(std::int32_t channelId) const;
  // Returns once every refresh started so far on a worker has ended.
  void Wait();

  // Holds the channel's stored feed for a write made outside of any refresh, on any thread: a
  // refresh of the channel that begins before EndWrite waits for it. False, holding nothing,
  // while a refresh or another write holds the channel.
  bool BeginWrite(std::int32_t channelId);
  void EndWrite(std::int32_t channelId);
  // Returns once no such write holds the channel.
  void AwaitWrite(std::int32_t channelId) const;
  // Runs `write`, which writes the channel's stored feed in this thread, between BeginWrite and
  // EndWrite. What `write` gave; none, without running it, when the channel could not be held.
  std::optional<bool> WhileNotRefreshing(std::int32_t channelId,
                                         const std::function<bool()>& write);

private:
  // A refresh of all channels as its start settles it.
  struct Run {
    std::vector<RefreshSnapshot> channels;
    std::vector<std::optional<FeedFetchJob>> fetchAhead;
    std::unique_ptr<ServerWaits> waits = std::make_unique<ServerWaits>();
  };
  class LateLogos;

  std::shared_ptr<const Run> BeginAll(bool force, const ChannelList& listed);
  RefreshTally RunAll(const Run& run);
  // Counts into the tally as it goes, so that what was done before a failure still counts.
  void RefreshInOrder(const Run& run, RefreshTally& tally);
  void RefreshAhead(FetchAhead& ahead, std::size_t place, const Run& run, LateLogos& logos,
                    RefreshTally& tally);
  // Tells, in the run's own thread, the logos that failed after their channel's result.
  void TellLateLogos(LateLogos& logos, RefreshTally& tally) const;
  std::optional<FeedFetchJob> FetchAheadJob(const RefreshSnapshot& snapshot,
                                            ServerWaits& waits) const;
  // Marks the engine as running until the completion has run.
  RefreshCompletion RunningUntil(RefreshCompletion completion);
  void RefreshClaimed(const RefreshSnapshot& snapshot, RefreshCompletion completion);
  // Hands the result over and ends the progress strip; the outcome.
  RefreshOutcome Deliver(RefreshResult result) const;
  // Frees the channel and reports the outcome, with the completion, then to those that waited.
  void Finish(std::int32_t channelId, RefreshOutcome outcome, RefreshCompletion completion);
  void Report(std::int32_t channelId, RefreshOutcome outcome,
              std::vector<RefreshCompletion> completions) const;

  const RefreshServices services_;
  RefreshClaims claims_;
  std::atomic<bool> allRunning_{false};
  // Shared with the completion of the refresh it stands for, which may run after the engine has
  // gone.
  std::shared_ptr<std::atomic<bool>> singleRunning_ = std::make_shared<std::atomic<bool>>(false);
  // Last, so that the workers are gone before anything they use.
  WorkerThreads workers_;
};

}  // namespace tw
