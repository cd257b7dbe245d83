#pragma once

// Fetches the feeds of a run of channels ahead of the one thread that processes them in order,
// so that the wait for the servers overlaps: a few download threads take the channels in order,
// no more than a limit at once and fewer still from one host, and never run too far ahead of the
// processing. Each feed goes into its own file (see FeedFetch.h); what the processing does not
// take is removed at the end.
//
// A stop is seen by the transfers themselves through their options: the ones in flight end early
// and remove their part files, and the ones not yet begun end at once.

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DataConnection.h"
#include "FeedFetch.h"
#include "RefreshServices.h"
#include "StorageLayout.h"

namespace tw {

class FetchAhead {
public:
  // A place without a job fetches nothing.
  FetchAhead(std::vector<std::optional<FeedFetchJob>> jobs, FetchAheadLimits limits,
             StorageLayout& layout, DataConnection& connection);
  // Waits for the transfers still running.
  ~FetchAhead();
  FetchAhead(const FetchAhead&) = delete;
  FetchAhead& operator=(const FetchAhead&) = delete;

  // Waits for the feed of the place; the caller owns its file from now on. None for a place
  // without a job. Places are reached in increasing order, by Take or Pass.
  std::optional<FetchedFeed> Take(std::size_t place);
  // The processing goes past the place without its feed.
  void Pass(std::size_t place);

private:
  enum class State { Waiting, Running, Done };
  struct Slot {
    std::u16string host;
    State state = State::Waiting;
    bool taken = false;
    FetchedFeed fetched;
  };

  void Work();
  // The first waiting place in reach whose host has room; none when there is no such place.
  std::optional<std::size_t> NextPlaceLocked() const;
  void ReachLocked(std::size_t place);
  void RemoveUntakenFiles();

  const std::vector<std::optional<FeedFetchJob>> jobs_;
  const FetchAheadLimits limits_;
  StorageLayout& layout_;
  DataConnection& connection_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_;
  std::map<std::u16string, int> runningByHost_;
  std::size_t waiting_ = 0;
  // The place being processed: fetching reaches no further than limits_.ahead beyond it.
  std::size_t reached_ = 0;
  bool closing_ = false;
  // Last: the threads use everything above.
  std::vector<std::thread> threads_;
};

}  // namespace tw
