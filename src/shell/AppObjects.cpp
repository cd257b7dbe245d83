#include "AppObjects.h"

#include <filesystem>

#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "HeadlinesScreen.h"
#include "ItemScreen.h"
#include "Options.h"
#include "PasswordProtector.h"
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

AppObjects::AppObjects(std::unique_ptr<Volumes> volumes)
    : volumes_(volumes ? std::move(volumes) : std::make_unique<SystemVolumes>()),
      store_(std::make_unique<ChannelStore>()),
      layout_(std::make_unique<StorageLayout>(*volumes_, store_->Options())),
      passwords_(std::make_unique<PasswordProtector>(KeyFolder())),
      welcome_(std::make_unique<WelcomeScreen>()),
      category_(std::make_unique<CategoryScreen>()),
      headlines_(std::make_unique<HeadlinesScreen>()),
      item_(std::make_unique<ItemScreen>()),
      story_(std::make_unique<StoryScreen>()) {}

AppObjects::~AppObjects() {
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

}  // namespace tw
