/*
 * Carries a signal from the handler to the event loop through a pipe. The handler reaches the pipe
 * through the global gWriteEnd, the notifier wakes Drain, and Drain emits terminationRequested.
 */
#include "TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

namespace tw {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> gWriteEnd{-1};

extern "C" void OnTerminationSignal(int) {
  // The write may change errno, which the interrupted code could be about to read.
  const int saved = errno;
  const int fd = gWriteEnd.load();
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe already holds a pending request, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  int fds[2];
  // Non-blocking at both ends: the handler can't hang on a full pipe, and the loop in Drain ends
  // once the pipe is empty.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readEnd_ = UniqueFd(fds[0]);
  writeEnd_ = UniqueFd(fds[1]);
  gWriteEnd = writeEnd_.Get();
  notifier_ = std::make_unique<QSocketNotifier>(readEnd_.Get(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::Drain);

  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  installed_ = true;
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    installed_ &= ::sigaction(kSignals[i], &action, &previous_[i]) == 0;
}

TerminationSignals::~TerminationSignals() {
  int ours = writeEnd_.Get();
  // Resets the global only if it still holds this object's descriptor.
  gWriteEnd.compare_exchange_strong(ours, -1);
  if (readEnd_.Valid()) {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
      ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

void TerminationSignals::Drain() {
  char bytes[16];
  // Signals that arrived together are emptied out at once and lead to one emission.
  while (::read(readEnd_.Get(), bytes, sizeof bytes) > 0) {
  }
  emit terminationRequested();
}

}  // namespace tw
