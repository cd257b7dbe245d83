#include "FetchAhead.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include "WebAddress.h"

namespace tw {

namespace {

void RunTransfer(const std::function<void()>& transfer) {
  try {
    transfer();
  } catch (const std::exception&) {
    // Only memory can run out here; the thread must stay to serve the others.
  }
}

}  // namespace

FetchAhead::FetchAhead(std::vector<std::optional<FeedFetchJob>> jobs, FetchAheadLimits limits,
                       StorageLayout& layout, DataConnection& connection)
    : jobs_(std::move(jobs)),
      limits_(limits),
      layout_(layout),
      connection_(connection),
      slots_(jobs_.size()) {
  bool anyFetch = false;
  for (std::size_t place = 0; place < jobs_.size(); ++place) {
    Slot& slot = slots_[place];
    if (jobs_[place]) {
      slot.server = ServerOf(jobs_[place]->url);
      anyFetch = true;
    } else {
      slot.state = State::Done;
    }
  }
  // Even a run of one feed gets them all, for the pictures its channel hands back.
  const int threads = anyFetch ? std::max(limits_.atOnce, 1) : 0;
  try {
    for (int n = 0; n < threads; ++n) threads_.emplace_back(&FetchAhead::Work, this);
  } catch (const std::system_error&) {
    // Fewer threads only fetch more slowly; with none, Take fetches in the caller's thread.
  }
}

FetchAhead::~FetchAhead() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  workReady_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  RemoveUntakenFiles();
}

std::optional<FetchedFeed> FetchAhead::Take(std::size_t place) {
  std::unique_lock lock(mutex_);
  ReachLocked(place);
  if (!jobs_[place]) return std::nullopt;
  Slot& slot = slots_[place];
  if (threads_.empty() && slot.state == State::Waiting) {
    slot.state = State::Done;
    lock.unlock();
    FetchedFeed fetched = FetchFeed(*jobs_[place], layout_, connection_);
    lock.lock();
    slot.fetched = std::move(fetched);
  }
  feedDone_.wait(lock, [&slot] { return slot.state == State::Done; });
  slot.taken = true;
  return slot.fetched;
}

void FetchAhead::Pass(std::size_t place) {
  const std::lock_guard lock(mutex_);
  ReachLocked(place + 1);
  Slot& slot = slots_[place];
  if (slot.state == State::Waiting) slot.state = State::Done;
}

void FetchAhead::RunLater(std::u16string_view url, std::function<void()> transfer) {
  {
    const std::lock_guard lock(mutex_);
    if (!threads_.empty()) {
      try {
        later_.push_back({ServerOf(url), transfer});
        transfer = nullptr;
      } catch (const std::bad_alloc&) {
        // Then it runs here; it must run, since whoever handed it over waits for its end.
      }
    }
  }
  if (transfer) {
    RunTransfer(transfer);
  } else {
    workReady_.notify_one();
  }
}

// A thread stays until the destructor, since transfers may still be handed back after the last
// feed; then it finishes those before it goes. A thread that ends a task looks for the next one
// itself; the room it leaves at its server may let one more start, so one other is woken.
void FetchAhead::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    std::optional<Task> task;
    workReady_.wait(lock, [&] {
      task = NextTaskLocked();
      return task || (closing_ && later_.empty());
    });
    if (!task) {
      // The others may be waiting for the last transfer to be taken, which it now is.
      workReady_.notify_all();
      return;
    }
    ++runningByServer_[task->server];
    lock.unlock();
    FetchedFeed fetched;
    if (task->place) {
      fetched = FetchFeed(*jobs_[*task->place], layout_, connection_);
    } else {
      RunTransfer(task->transfer);
    }
    lock.lock();
    FinishLocked(*task, std::move(fetched));
  }
}

void FetchAhead::FinishLocked(const Task& task, FetchedFeed fetched) {
  --runningByServer_[task.server];
  if (task.place) {
    Slot& slot = slots_[*task.place];
    slot.fetched = std::move(fetched);
    slot.state = State::Done;
    feedDone_.notify_all();
  }
  workReady_.notify_one();
}

// The feed that the processing waits for comes first, then the transfers handed back (their
// channel waits for them, or its run does), then the feeds further ahead.
std::optional<FetchAhead::Task> FetchAhead::NextTaskLocked() {
  const std::optional<std::size_t> place = closing_ ? std::nullopt : NextPlaceLocked();
  if (!place || *place != reached_) {
    for (auto later = later_.begin(); later != later_.end(); ++later) {
      if (!HasRoomLocked(later->server)) continue;
      Task task{std::move(later->server), std::nullopt, std::move(later->transfer)};
      later_.erase(later);
      return task;
    }
  }
  if (!place) return std::nullopt;
  Slot& slot = slots_[*place];
  slot.state = State::Running;
  return Task{slot.server, place, {}};
}

std::optional<std::size_t> FetchAhead::NextPlaceLocked() const {
  const std::size_t end =
      std::min(slots_.size(), reached_ + static_cast<std::size_t>(std::max(limits_.ahead, 1)));
  for (std::size_t place = reached_; place < end; ++place) {
    const Slot& slot = slots_[place];
    if (slot.state == State::Waiting && HasRoomLocked(slot.server)) return place;
  }
  return std::nullopt;
}

bool FetchAhead::HasRoomLocked(const std::u16string& server) const {
  const auto running = runningByServer_.find(server);
  return running == runningByServer_.end() || running->second < std::max(limits_.perHost, 1);
}

void FetchAhead::ReachLocked(std::size_t place) {
  if (place <= reached_) return;
  reached_ = place;
  workReady_.notify_all();
}

void FetchAhead::RemoveUntakenFiles() {
  for (const Slot& slot : slots_) {
    if (slot.taken || slot.fetched.incoming.empty()) continue;
    std::error_code ignored;
    std::filesystem::remove(slot.fetched.incoming, ignored);
  }
}

}  // namespace tw
