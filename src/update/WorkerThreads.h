#pragma once

// The threads that an owner starts for work in the background. They are joined, never detached,
// so that none outlives the objects it uses: the owner stops the work and joins them before it
// goes. Threads that have finished are joined whenever a new one starts.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {

class WorkerThreads {
public:
  WorkerThreads() = default;
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // False when no thread could be made; the work then does not run.
  bool Start(std::function<void()> work);
  // Returns once every thread started so far has ended. Not to be called from one of them.
  void JoinAll();

private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  void JoinFinishedLocked();

  std::mutex mutex_;
  std::vector<Worker> workers_;
};

}  // namespace tw
