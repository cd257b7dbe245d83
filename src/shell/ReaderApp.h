#pragma once

// The reader from start to end. Start refuses a second copy (asking the first to come forward),
// builds the application's objects, reads the options (writing the defaults on a first start) and
// shows the main window where it was left; Finish, after the event loop, writes the options with
// the window's size and place and destroys everything.

#include <QString>
#include <functional>
#include <memory>

#include "Platform.h"

namespace tw {

class AppObjects;
class FontWarmUp;
class MainWindow;
class MessageBoxes;
class SingleInstance;
class TerminationSignals;
class UrlOpener;
class Volumes;

struct ReaderSetup {
  Platform platform = kDesktopPlatform;
  // The single-instance socket; empty: this user's.
  QString instanceName;
  // None: the system's volumes, Qt message boxes, the desktop's link handler.
  std::function<std::unique_ptr<Volumes>()> makeVolumes;
  std::shared_ptr<MessageBoxes> messages;
  std::shared_ptr<UrlOpener> links;
  // Ends the event loop with the code; none: QCoreApplication::exit.
  std::function<void(int)> exit;
};

class ReaderApp {
public:
  explicit ReaderApp(ReaderSetup setup);
  ~ReaderApp();
  ReaderApp(const ReaderApp&) = delete;
  ReaderApp& operator=(const ReaderApp&) = delete;

  // False when the program is to end at once with StartExitCode(): 0 when another copy runs and
  // was asked to come forward, 2 when another Tidewire program has the data folder (after saying
  // so in a message box).
  bool Start();
  int StartExitCode() const { return startExitCode_; }
  // After the event loop. Also run by the destructor when it has not been.
  void Finish();

  // None before Start and after Finish.
  MainWindow* Window() const { return window_.get(); }
  AppObjects* Objects() const { return objects_.get(); }

private:
  ReaderSetup setup_;
  std::unique_ptr<SingleInstance> instance_;
  std::unique_ptr<TerminationSignals> termination_;
  std::unique_ptr<FontWarmUp> fonts_;
  int startExitCode_ = 0;
  std::unique_ptr<AppObjects> objects_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace tw
