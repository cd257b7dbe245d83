#include "FetchAhead.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "Text.h"
#include "UrlParts.h"

namespace tw {

namespace {

std::u16string HostOf(const FeedFetchJob& job) {
  UrlParts parts;
  SplitUrl(parts, job.url);
  return FoldCase(parts.host);
}

}  // namespace

FetchAhead::FetchAhead(std::vector<std::optional<FeedFetchJob>> jobs, FetchAheadLimits limits,
                       StorageLayout& layout, DataConnection& connection)
    : jobs_(std::move(jobs)),
      limits_(limits),
      layout_(layout),
      connection_(connection),
      slots_(jobs_.size()) {
  for (std::size_t place = 0; place < jobs_.size(); ++place) {
    Slot& slot = slots_[place];
    if (jobs_[place]) {
      slot.host = HostOf(*jobs_[place]);
      ++waiting_;
    } else {
      slot.state = State::Done;
    }
  }
  const std::size_t threads = std::min<std::size_t>(std::max(limits_.atOnce, 1), waiting_);
  try {
    while (threads_.size() < threads) threads_.emplace_back(&FetchAhead::Work, this);
  } catch (const std::system_error&) {
    // Fewer threads only fetch more slowly; with none, Take fetches in the caller's thread.
  }
}

FetchAhead::~FetchAhead() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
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
    --waiting_;
    lock.unlock();
    FetchedFeed fetched = FetchFeed(*jobs_[place], layout_, connection_);
    lock.lock();
    slot.fetched = std::move(fetched);
  }
  changed_.wait(lock, [&slot] { return slot.state == State::Done; });
  slot.taken = true;
  return slot.fetched;
}

void FetchAhead::Pass(std::size_t place) {
  const std::lock_guard lock(mutex_);
  ReachLocked(place + 1);
  Slot& slot = slots_[place];
  if (slot.state == State::Waiting) {
    slot.state = State::Done;
    --waiting_;
  }
}

void FetchAhead::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    std::optional<std::size_t> place;
    changed_.wait(lock, [&] {
      place = NextPlaceLocked();
      return closing_ || waiting_ == 0 || place;
    });
    if (closing_ || !place) return;
    Slot& slot = slots_[*place];
    slot.state = State::Running;
    --waiting_;
    ++runningByHost_[slot.host];
    lock.unlock();
    FetchedFeed fetched = FetchFeed(*jobs_[*place], layout_, connection_);
    lock.lock();
    --runningByHost_[slot.host];
    slot.fetched = std::move(fetched);
    slot.state = State::Done;
    changed_.notify_all();
  }
}

std::optional<std::size_t> FetchAhead::NextPlaceLocked() const {
  const std::size_t end =
      std::min(slots_.size(), reached_ + static_cast<std::size_t>(std::max(limits_.ahead, 1)));
  for (std::size_t place = reached_; place < end; ++place) {
    const Slot& slot = slots_[place];
    if (slot.state != State::Waiting) continue;
    const auto running = runningByHost_.find(slot.host);
    if (running == runningByHost_.end() || running->second < std::max(limits_.perHost, 1)) {
      return place;
    }
  }
  return std::nullopt;
}

void FetchAhead::ReachLocked(std::size_t place) {
  if (place <= reached_) return;
  reached_ = place;
  changed_.notify_all();
}

void FetchAhead::RemoveUntakenFiles() {
  for (const Slot& slot : slots_) {
    if (slot.taken || slot.fetched.incoming.empty()) continue;
    std::error_code ignored;
    std::filesystem::remove(slot.fetched.incoming, ignored);
  }
}

}  // namespace tw
