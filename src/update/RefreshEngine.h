#pragma once

// Brings channels up to date: one channel at a time on a worker of its own, or every channel of
// the store (all of them, or those whose update interval has run out) on one worker that fetches
// the next channels' feeds ahead while it processes them in order.
//
// Threads. Workers never touch a widget: everything they show goes through the RefreshObserver,
// whose implementation carries it to the user-interface thread. The public operations are called
// from one thread (the user-interface thread, or the command-line program's main thread); the stop
// (TransferStops) may be asked for from anywhere, a signal handler included.
// A refresh asked for while the same channel is being refreshed is not started. Channels are held
// by shared pointers, so one deleted while it is refreshed stays alive until the refresh ends.
// The engine owns its workers: its destructor stops them and waits for them.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "ChannelRefresh.h"
#include "ChannelStore.h"
#include "FeedFetch.h"
#include "FetchAhead.h"
#include "RefreshClaims.h"
#include "RefreshObserver.h"
#include "RefreshServices.h"
#include "WorkerThreads.h"

namespace tw {

// The main window's timer for automatic refreshes.
inline constexpr int kAutoUpdateTimerId = 100;
inline constexpr std::chrono::milliseconds kAutoUpdatePeriod{30000};

// What a timer tick decides: start a refresh of the due channels when auto update is on, no
// refresh runs, and some channel of the store is due.
bool TimerTickStartsRefresh(const ChannelStore& store, bool refreshRunning);

// Every channel of the store in store order, each once.
ChannelList StoreChannels(const ChannelStore& store);

// How the channels of one refresh of all channels ended.
struct RefreshTally {
  int refreshed = 0;
  int failed = 0;
  int stopped = 0;
};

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

  // Refreshes the channel on a worker, or in this thread. Success or failure shows in the channel
  // and in the outcome handed to RefreshDone with the completion. False when the refresh was not
  // started: no channel; the channel is being refreshed already (the completion then runs when
  // that refresh ends); no worker could be made (the completion comes at once, as for a failure).
  bool RefreshChannel(ChannelPtr channel, bool onWorker, RefreshCompletion completion = {},
                      SingleRefresh kind = SingleRefresh::Aside);

  // Refreshes on a worker every channel (force) or every due one: first the listed channels in
  // their order (the category screen's rows as they stand now), then the rest of the store in
  // store order, none twice. Saves the store first, in this thread. False when a refresh of all
  // channels runs already or no worker could be made.
  bool RefreshAll(bool force, const ChannelList& listed);
  // The same in this thread; none when a refresh of all channels runs already.
  std::optional<RefreshTally> RefreshAllNow(bool force, const ChannelList& listed);

  // A refresh of all channels runs, or a single refresh started as SingleRefresh::Running: the
  // refresh commands then turn into Stop Refresh.
  bool Running() const;
  // Stop Refresh: every refresh ends its transfers, and a refresh of all channels begins no
  // further channel. Forgotten when a refresh of all channels begins or ends.
  void Stop();
  bool StopAsked() const;
  // A refresh of all channels or of any single channel is under way.
  bool Busy() const;
  bool IsRefreshing(const Channel& channel) const;
  // Returns once every refresh started so far on a worker has ended.
  void Wait();

private:
  ChannelList BeginAll(const ChannelList& listed);
  RefreshTally RunAll(bool force, const ChannelList& order);
  // Counts into the tally as it goes, so that what was done before a failure still counts.
  void RefreshInOrder(const ChannelList& channels, RefreshTally& tally);
  RefreshOutcome RefreshAhead(FetchAhead& ahead, std::size_t place, const ChannelPtr& channel);
  ChannelList ChannelsToRefresh(bool force, const ChannelList& order) const;
  std::vector<std::optional<FeedFetchJob>> FetchAheadJobs(const ChannelList& channels) const;
  // Marks the engine as running until the completion has run.
  RefreshCompletion RunningUntil(RefreshCompletion completion);
  void RefreshClaimed(const ChannelPtr& channel, RefreshCompletion completion);
  // Frees the channel and reports the outcome, with the completion, then to those that waited.
  void Finish(const ChannelPtr& channel, RefreshOutcome outcome, RefreshCompletion completion);
  void Report(const ChannelPtr& channel, RefreshOutcome outcome,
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
