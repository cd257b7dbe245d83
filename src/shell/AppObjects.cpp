#include "AppObjects.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "DataConnection.h"
#include "HeadlinesScreen.h"
#include "ItemScreen.h"
#include "LeftoverFiles.h"
#include "Options.h"
#include "PasswordProtector.h"
#include "PodcastDownload.h"
#include "QtRefreshObserver.h"
#include "RefreshEngine.h"
#include "StorageLayout.h"
#include "StoryScreen.h"
#include "Volumes.h"
#include "WelcomeScreen.h"

namespace tw {

namespace {

// The password key lives beside the options file; with no home there is no key.
std::filesystem::path KeyFolder() {
  const auto options = OptionsFilePath();
  return options ? options->parent_path() : std::filesystem::path();
}

}  // namespace

AppObjects::AppObjects(std::unique_ptr<Volumes> volumes, std::chrono::milliseconds saveDelay)
    : volumes_(volumes ? std::move(volumes) : std::make_unique<SystemVolumes>()),
      store_(std::make_unique<ChannelStore>()),
      layout_(std::make_unique<StorageLayout>(*volumes_, store_->Options())),
      passwords_(std::make_unique<PasswordProtector>(KeyFolder())),
      welcome_(std::make_unique<WelcomeScreen>()),
      category_(std::make_unique<CategoryScreen>()),
      headlines_(std::make_unique<HeadlinesScreen>(*store_, *layout_)),
      item_(std::make_unique<ItemScreen>(*layout_)),
      story_(std::make_unique<StoryScreen>(*layout_)),
      connection_(std::make_unique<AlwaysOnDataConnection>()),
      saving_(std::make_unique<SaveSchedule>(*this, saveDelay)),
      observer_(std::make_unique<QtRefreshObserver>(*category_, *headlines_, *store_, *saving_)),
      engine_(std::make_unique<RefreshEngine>(
          RefreshServices{*store_, *layout_, *passwords_, *connection_, *observer_, stops_})),
      podcasts_(std::make_unique<PodcastDownload>(
          PodcastServices{*layout_, *connection_, observer_->PodcastReports(), stops_})) {}

AppObjects::~AppObjects() {
  // A channels file still loading reads the passwords.
  if (preloaded_.valid()) preloaded_.wait();
  saving_.reset();
  // The engine's workers use everything else.
  engine_.reset();
  podcasts_.reset();
  // The layout reads the store's options, so it goes just before the store.
  layout_.reset();
  store_.reset();
  passwords_.reset();
  welcome_.reset();
  category_.reset();
  headlines_.reset();
  item_.reset();
  story_.reset();
}

void AppObjects::PreloadChannelsFile() {
  // The settings as they are now: nothing changes them before the file is taken in.
  const StoreSettings settings = *store_;
  try {
    preloaded_ = std::async(std::launch::async, LoadChannelsFile, layout_->ChannelsFilePath(),
                            settings, std::ref(*passwords_));
  } catch (const std::system_error&) {
    // Without a thread the file is read when it is opened.
  }
}

ChannelsFileOpening AppObjects::OpenChannelsFile() {
  storeOpen_ = true;
  ChannelsFileOpening opening = preloaded_.valid()
                                    ? tw::OpenChannelsFile(*store_, preloaded_.get())
                                    : tw::OpenChannelsFile(*store_, *layout_, *passwords_);
  // The folder is locked and no refresh has begun.
  RemoveLeftoverFiles(*store_, *layout_);
  return opening;
}

bool AppObjects::CloseStore() {
  storeOpen_ = false;
  return Close(*store_, *layout_, *passwords_);
}

// Stop Refresh also cuts the podcast's transfer.
void AppObjects::StopRefreshes() {
  engine_->Stop();
  engine_->Wait();
  podcasts_->Wait();
}

}  // namespace tw
