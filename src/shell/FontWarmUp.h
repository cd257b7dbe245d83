#pragma once

// Loading the system's font catalogue is the largest single cost of the first text the program
// measures or draws, and the font database is safe to use from any thread. FontWarmUp loads it on
// a thread of its own while the start-up work that needs no fonts goes on; whoever needs a font
// before it is done simply waits inside Qt. The destructor waits for the thread.

#include <thread>

namespace tw {

class FontWarmUp {
public:
  // The application object must exist.
  FontWarmUp();
  ~FontWarmUp();
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
  std::thread thread_;
};

}  // namespace tw
