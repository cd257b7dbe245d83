#pragma once

// The download of one item's podcast that the user starts by hand, on a worker of its own, with
// its progress counted in bytes. At most one runs at a time; Stop (Stop Download), or Stop Refresh,
// cuts it short, and what arrived of a cut transfer is kept for the next attempt to resume.
//
// Threads. As for the refresh engine (RefreshEngine.h): the worker reports only through the
// observer, and the destructor stops the worker and waits for it.

#include <atomic>

#include "Channel.h"
#include "FeedItem.h"
#include "RefreshObserver.h"
#include "RefreshServices.h"
#include "WorkerThreads.h"

namespace tw {

class PodcastDownload {
public:
  explicit PodcastDownload(RefreshServices services);
  ~PodcastDownload();
  PodcastDownload(const PodcastDownload&) = delete;
  PodcastDownload& operator=(const PodcastDownload&) = delete;

  // Starts the download of the item's podcast. False, touching nothing, when there is no channel,
  // the channel holds no such item or the item has no podcast, a podcast download runs already,
  // or no worker could be made. When it ends, the item's row is updated and RefreshDone brings
  // the completion (the item screen shows the item again with it).
  bool Start(ChannelPtr channel, const ItemKey& item, RefreshCompletion completion = {});
  // From Start until the download has ended.
  bool Running() const { return running_; }
  // Stop Download; forgotten when the next download starts.
  void Stop();
  bool StopAsked() const;
  // Returns once the download started last has ended.
  void Wait();

private:
  void Run(const ChannelPtr& channel, const ItemKey& item, const Channel& standIn,
           const RefreshCompletion& completion);

  const RefreshServices services_;
  std::atomic<bool> running_{false};
  // Last, so that the worker is gone before anything it uses.
  WorkerThreads worker_;
};

}  // namespace tw
