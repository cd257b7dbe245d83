#pragma once

// The download of one item's podcast that the user starts by hand, on a worker of its own, with
// its progress counted in bytes. At most one runs at a time; Stop (Stop Download), or Stop Refresh,
// cuts it short, and what arrived of a cut transfer is kept for the next attempt to resume.
//
// Threads. Start takes what the download needs of the channel and the item on the thread that
// owns the store; the worker reads nothing else of it and reports only through the observer. The
// destructor stops the worker and waits for it.

#include <atomic>
#include <cstdint>

#include "Channel.h"
#include "DataConnection.h"
#include "DownloadOptions.h"
#include "PodcastObserver.h"
#include "StorageLayout.h"
#include "TransferStops.h"
#include "WorkerThreads.h"

namespace tw {

// What the download works with, handed in by whoever builds it; every member outlives it.
struct PodcastServices {
  StorageLayout& layout;
  DataConnection& connection;
  PodcastObserver& observer;
  TransferStops& stops;
  DownloadSettings settings = {};
};

class PodcastDownload {
public:
  explicit PodcastDownload(PodcastServices services);
  ~PodcastDownload();
  PodcastDownload(const PodcastDownload&) = delete;
  PodcastDownload& operator=(const PodcastDownload&) = delete;

  // Starts the download of the item's podcast. False, touching nothing, when there is no channel,
  // the channel holds no such item or the item has no podcast, a podcast download runs already,
  // or no worker could be made. When it ends, PodcastDone brings the completion (the item screen
  // shows the item again with it).
  bool Start(const ChannelPtr& channel, const ItemKey& item, RefreshCompletion completion = {});
  // From Start until the download has ended.
  bool Running() const { return running_; }
  // Stop Download; forgotten when the next download starts.
  void Stop();
  bool StopAsked() const;
  // Returns once the download started last has ended.
  void Wait();

private:
  struct Job;

  void Run(const Job& job, const RefreshCompletion& completion);

  const PodcastServices services_;
  std::atomic<bool> running_{false};
  // Last, so that the worker is gone before anything it uses.
  WorkerThreads worker_;
};

}  // namespace tw
