#include "InterruptSignals.h"

namespace tw {

namespace {

constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};

static_assert(std::atomic<bool>::is_always_lock_free &&
                  std::atomic<std::atomic<bool>*>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

std::atomic<std::atomic<bool>*> gStopRefresh{nullptr};
std::atomic<bool> gReceived{false};

extern "C" void OnInterruptSignal(int) {
  gReceived = true;
  if (std::atomic<bool>* stop = gStopRefresh.load()) *stop = true;
}

}  // namespace

InterruptSignals::InterruptSignals(std::atomic<bool>& stopRefresh) : stopRefresh_(stopRefresh) {
  gReceived = false;
  gStopRefresh = &stopRefresh;
  struct sigaction action = {};
  action.sa_handler = OnInterruptSignal;
  sigemptyset(&action.sa_mask);
  // The transfers poll the flag; nothing needs its system call cut short.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    // A signal that whoever started us ignores stays ignored: a script's background job must
    // not stop at the Ctrl+C meant for the terminal's foreground.
    if (::sigaction(kSignals[i], nullptr, &previous_[i]) == 0 &&
        previous_[i].sa_handler != SIG_IGN) {
      ::sigaction(kSignals[i], &action, nullptr);
    }
  }
}

InterruptSignals::~InterruptSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  gStopRefresh = nullptr;
}

bool InterruptSignals::Received() const { return gReceived.load(); }

void InterruptSignals::RenewStop() const {
  if (Received()) stopRefresh_ = true;
}

}  // namespace tw
