#pragma once

// The reader saves the store soon after each change, so that a crash or a kill costs at most the
// last moments: a channel added, deleted or edited, a read mark, Mark All, a view setting, a
// refresh's result. The first change starts the countdown and every change before it runs out
// joins the same save.
//
// The channels file is written on the user-interface thread, which owns it: a few milliseconds
// for a store of 500 channels (bench/save.sh). A stored feed costs as much as the feed is long (a
// feed of 2,000 items about 60 ms), so the item state of the channels whose read marks changed is
// copied and written on a thread of the save's own, one save's copies at a time. Each stored feed
// is held for its write (RefreshEngine::BeginWrite): a refresh of the channel waits for it, and a
// channel that a refresh holds is left for a later save, since its result brings the marks over
// and asks for one.

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "StorePersistence.h"
#include "WorkerThreads.h"

namespace tw {

class AppObjects;

inline constexpr std::chrono::milliseconds kSaveDelay{2000};

class SaveSchedule : public QObject {
  Q_OBJECT

public:
  explicit SaveSchedule(AppObjects& objects, std::chrono::milliseconds delay = kSaveDelay);
  ~SaveSchedule() override;

  // The store changed: it is saved within the delay.
  void Changed();
  bool Pending() const { return timer_.isActive(); }
  // Saves what waits, at once: the channels file before returning, the stored feeds on the
  // save's thread. True when the channels file was written, or when there is nothing to save
  // because the store is not open.
  bool SaveNow();
  // Forgets what waits: the way out saves everything itself.
  void Cancel() { timer_.stop(); }
  // Stored feeds are being written.
  bool Writing() const { return writing_; }
  // Returns once the stored feeds being written are on the disk; the marks that could not be
  // written are left to the next save. For whoever moves or deletes the files, and the way out.
  void FinishWrites();

signals:
  // The channels file could not be written. Said once until a save works again, so that a full
  // disk does not bring a message with every item read.
  void saveFailed(const QString& channelsFile);

private:
  void WriteStoredFeeds();
  // On the save's thread.
  void Write(std::vector<ItemStateCopy>& copies);
  void Written();
  void TakeBackUnwritten();

  AppObjects& objects_;
  QTimer timer_;
  bool failing_ = false;
  bool writing_ = false;
  bool changedWhileWriting_ = false;
  std::mutex unwrittenMutex_;
  std::vector<std::int32_t> unwritten_;
  // Last, so that the save's thread has ended before anything it uses goes.
  WorkerThreads writer_;
};

}  // namespace tw
