#include "SaveSchedule.h"

#include <QMetaObject>
#include <functional>
#include <utility>

#include "AppObjects.h"
#include "ChannelStore.h"
#include "RefreshEngine.h"
#include "StorageLayout.h"
#include "StoredFeed.h"

namespace tw {

SaveSchedule::SaveSchedule(AppObjects& objects, std::chrono::milliseconds delay)
    : objects_(objects) {
  timer_.setSingleShot(true);
  timer_.setInterval(delay);
  connect(&timer_, &QTimer::timeout, this, &SaveSchedule::SaveNow);
}

SaveSchedule::~SaveSchedule() { writer_.JoinAll(); }

void SaveSchedule::Changed() {
  if (!timer_.isActive()) timer_.start();
}

bool SaveSchedule::SaveNow() {
  timer_.stop();
  if (!objects_.StoreOpen()) return true;
  WriteStoredFeeds();
  const bool saved = SaveChannelsFile(objects_.Store(), objects_.Layout(), objects_.Passwords());
  if (saved) {
    failing_ = false;
  } else if (!std::exchange(failing_, true)) {
    emit saveFailed(QString::fromStdString(objects_.Layout().ChannelsFilePath().string()));
  }
  return saved;
}

void SaveSchedule::FinishWrites() {
  writer_.JoinAll();
  TakeBackUnwritten();
  writing_ = false;
}

// The copies of one save are written before those of the next are taken, so that an older copy
// is never written over a newer one.
void SaveSchedule::WriteStoredFeeds() {
  if (writing_) {
    changedWhileWriting_ = true;
    return;
  }
  RefreshEngine& engine = objects_.Engine();
  auto copies = std::make_shared<std::vector<ItemStateCopy>>(TakeChangedItemState(
      objects_.Store(), objects_.Layout(), std::bind_front(&RefreshEngine::BeginWrite, &engine)));
  if (copies->empty()) return;
  writing_ = true;
  // Without a thread the writing is done here, late rather than never.
  if (!writer_.Start([this, copies] { Write(*copies); })) Write(*copies);
}

void SaveSchedule::Write(std::vector<ItemStateCopy>& copies) {
  RefreshEngine& engine = objects_.Engine();
  for (ItemStateCopy& copy : copies) {
    if (!WriteItemState(*copy.channel, copy.storedFeed)) {
      const std::lock_guard lock(unwrittenMutex_);
      unwritten_.push_back(copy.channelId);
    }
    engine.EndWrite(copy.channelId);
  }
  QMetaObject::invokeMethod(this, &SaveSchedule::Written, Qt::QueuedConnection);
}

void SaveSchedule::Written() {
  TakeBackUnwritten();
  writing_ = false;
  if (std::exchange(changedWhileWriting_, false)) Changed();
}

// A failed write is not retried at once: a stored feed that is missing would fail for ever. The
// next save, whatever brings it, tries again.
void SaveSchedule::TakeBackUnwritten() {
  std::vector<std::int32_t> unwritten;
  {
    const std::lock_guard lock(unwrittenMutex_);
    unwritten.swap(unwritten_);
  }
  for (const std::int32_t id : unwritten) {
    if (const ChannelPtr channel = objects_.Store().FindChannel(id)) channel->itemsChanged = true;
  }
}

}  // namespace tw
