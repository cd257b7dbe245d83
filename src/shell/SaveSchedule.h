#pragma once

// The reader saves the store soon after each change, so that a crash or a kill costs at most the
// last moments: a channel added, deleted or edited, a read mark, Mark All, a view setting, a
// refresh's result. The first change starts the countdown and every change before it runs out
// joins the same save.
//
// A save is SaveAll on the user-interface thread, which owns the store and the channels file:
// the stored feeds whose read marks changed, passing over those a refresh holds (its result
// carries the marks over and asks for another save), then the channels file. For a store of 500
// channels it takes a few milliseconds (bench/save.sh), less than the drawing of one frame.

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

namespace tw {

class AppObjects;

inline constexpr std::chrono::milliseconds kSaveDelay{2000};

class SaveSchedule : public QObject {
  Q_OBJECT

public:
  explicit SaveSchedule(AppObjects& objects, std::chrono::milliseconds delay = kSaveDelay);

  // The store changed: it is saved within the delay.
  void Changed();
  bool Pending() const { return timer_.isActive(); }
  // Saves what waits, at once. True when the channels file was written, or when there is nothing
  // to save because the store is not open.
  bool SaveNow();
  // Forgets what waits: the way out saves everything itself.
  void Cancel() { timer_.stop(); }

signals:
  // The channels file could not be written. Said once until a save works again, so that a full
  // disk does not bring a message with every item read.
  void saveFailed(const QString& channelsFile);

private:
  AppObjects& objects_;
  QTimer timer_;
  bool failing_ = false;
};

}  // namespace tw
