#pragma once

// Fetches the feeds of a run of channels ahead of the one thread that processes them in order,
// so that the wait for the servers overlaps: a few download threads take the channels in order,
// no more than a limit at once and fewer still from one server (a host and port), and never run
// too far ahead of the processing. Each feed goes into its own file (see FeedFetch.h); what the
// processing does not take is removed at the end. The same threads also run the transfers that
// the processing hands over (a channel's pictures, which it waits for, and its logo, which it does
// not), under the same limits.
//
// A stop is seen by the transfers themselves through their options: the ones in flight end early
// and remove their part files, and the ones not yet begun end at once.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
  // Runs the transfer to the address on a download thread, before the feeds of the places after
  // the one being processed; the destructor waits for it. Without download threads it runs here
  // and now.
  void RunLater(std::u16string_view url, std::function<void()> transfer);

private:
  enum class State { Waiting, Running, Done };
  struct Slot {
    std::u16string server;
    State state = State::Waiting;
    bool taken = false;
    FetchedFeed fetched;
  };
  struct LaterTransfer {
    std::u16string server;
    std::function<void()> transfer;
  };
  // A feed's place, or a transfer handed back.
  struct Task {
    std::u16string server;
    std::optional<std::size_t> place;
    std::function<void()> transfer;
  };

  void Work();
  // The next work whose server has room, marked as running; none when there is no such work.
  std::optional<Task> NextTaskLocked();
  // Leaves room at the task's server, hands a feed over, and wakes whoever can go on.
  void FinishLocked(const Task& task, FetchedFeed fetched);
  std::optional<std::size_t> NextPlaceLocked() const;
  bool HasRoomLocked(const std::u16string& server) const;
  void ReachLocked(std::size_t place);
  void RemoveUntakenFiles();

  const std::vector<std::optional<FeedFetchJob>> jobs_;
  const FetchAheadLimits limits_;
  StorageLayout& layout_;
  DataConnection& connection_;

  std::mutex mutex_;
  std::condition_variable workReady_;
  std::condition_variable feedDone_;
  std::vector<Slot> slots_;
  std::deque<LaterTransfer> later_;
  std::map<std::u16string, int> runningByServer_;
  // The place being processed: fetching reaches no further than limits_.ahead beyond it.
  std::size_t reached_ = 0;
  bool closing_ = false;
  // Last: the threads use everything above.
  std::vector<std::thread> threads_;
};

}  // namespace tw
