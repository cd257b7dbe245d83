/*
 * Runs each piece of work on a new thread, kept with a shared flag that turns true when the work
 * returns. Start joins the threads whose flag is set; JoinAll waits for all that are kept.
 */
#include "WorkerThreads.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace tw {

WorkerThreads::~WorkerThreads() { JoinAll(); }

bool WorkerThreads::Start(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  JoinFinishedLocked();
  try {
    // Room first: a thread that could not be kept would end the program when destroyed.
    workers_.reserve(workers_.size() + 1);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), finished] {
      // An exception leaving the work would end the program.
      work();
      *finished = true;
    });
    workers_.push_back({std::move(thread), std::move(finished)});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void WorkerThreads::JoinAll() {
  std::vector<Worker> workers;
  {
    const std::lock_guard lock(mutex_);
    // Taken out first, so that the joins below wait without holding the lock.
    workers.swap(workers_);
  }
  for (Worker& worker : workers) worker.thread.join();
}

void WorkerThreads::JoinFinishedLocked() {
  for (Worker& worker : workers_) {
    if (*worker.finished) worker.thread.join();
  }
  std::erase_if(workers_, [](const Worker& worker) { return !worker.thread.joinable(); });
}

}  // namespace tw
