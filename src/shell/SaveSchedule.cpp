#include "SaveSchedule.h"

#include <functional>
#include <utility>

#include "AppObjects.h"
#include "RefreshEngine.h"
#include "StorageLayout.h"
#include "StorePersistence.h"

namespace tw {

SaveSchedule::SaveSchedule(AppObjects& objects, std::chrono::milliseconds delay)
    : objects_(objects) {
  timer_.setSingleShot(true);
  timer_.setInterval(delay);
  connect(&timer_, &QTimer::timeout, this, &SaveSchedule::SaveNow);
}

void SaveSchedule::Changed() {
  if (!timer_.isActive()) timer_.start();
}

bool SaveSchedule::SaveNow() {
  timer_.stop();
  if (!objects_.StoreOpen()) return true;
  const bool saved =
      SaveAll(objects_.Store(), objects_.Layout(), objects_.Passwords(),
              std::bind_front(&RefreshEngine::WhileNotRefreshing, &objects_.Engine()));
  if (saved) {
    failing_ = false;
  } else if (!std::exchange(failing_, true)) {
    emit saveFailed(QString::fromStdString(objects_.Layout().ChannelsFilePath().string()));
  }
  return saved;
}

}  // namespace tw
