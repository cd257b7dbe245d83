#pragma once

// Loading the system's font catalogue is the largest single cost of the first text the program
// measures or draws, and the font database is safe to use from any thread. FontWarmUp loads it on
// a thread of its own while the start-up work that needs no fonts goes on; whoever needs a font
// before it is done simply waits inside Qt. The destructor waits for the thread.

#include <future>
#include <thread>

namespace tw {

class FontWarmUp {
public:
  // The application object must exist.
  FontWarmUp();
  ~FontWarmUp();
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  // Waits until fontconfig has read its configuration, most of the loading. A font asked for
  // before that reads it a second time, in the asking thread and holding Qt's font database
  // meanwhile, so that the warm-up then waits for the asker.
  void AwaitConfiguration();

private:
  std::shared_future<void> configured_;
  std::thread thread_;
};

}  // namespace tw
