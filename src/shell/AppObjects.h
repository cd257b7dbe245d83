#pragma once

// The objects that live as long as the program, built in this order and destroyed in the same
// order: the channel store (with the services it is opened and saved with), then the welcome,
// category, headlines, item and story screens. The screens' windows are shown inside the main
// window, which hands them back before it goes.

#include <chrono>
#include <future>
#include <memory>

#include "FolderLock.h"
#include "SaveSchedule.h"
#include "StorePersistence.h"
#include "TransferStops.h"

namespace tw {

class CategoryScreen;
class ChannelStore;
class DataConnection;
class HeadlinesScreen;
class ItemScreen;
class PasswordProtector;
class PodcastDownload;
class QtRefreshObserver;
class RefreshEngine;
class StorageLayout;
class StoryScreen;
class Volumes;
class WelcomeScreen;

class AppObjects {
public:
  // Without volumes, the system's. Changes are saved `saveDelay` after the first of them.
  explicit AppObjects(std::unique_ptr<Volumes> volumes = nullptr,
                      std::chrono::milliseconds saveDelay = kSaveDelay);
  ~AppObjects();
  AppObjects(const AppObjects&) = delete;
  AppObjects& operator=(const AppObjects&) = delete;

  ChannelStore& Store() { return *store_; }
  const Volumes& StorageVolumes() const { return *volumes_; }
  StorageLayout& Layout() { return *layout_; }
  PasswordProtector& Passwords() { return *passwords_; }
  // Held on the data folder from the start to the end, so that the command-line program never
  // writes its files meanwhile; it moves with the folder when the data goes to another volume.
  FolderLock& DataFolderLock() { return folderLock_; }

  WelcomeScreen& Welcome() { return *welcome_; }
  CategoryScreen& Category() { return *category_; }
  HeadlinesScreen& Headlines() { return *headlines_; }
  ItemScreen& Item() { return *item_; }
  StoryScreen& Story() { return *story_; }

  // Refreshes run on its workers; their reports reach the screens through the observer.
  RefreshEngine& Engine() { return *engine_; }
  QtRefreshObserver& RefreshReports() { return *observer_; }
  // The podcast the user downloads by hand, reported through the observer's PodcastReports().
  PodcastDownload& Podcasts() { return *podcasts_; }
  // Whatever changes the store while the program runs says so here, and it is saved soon.
  SaveSchedule& Saving() { return *saving_; }
  // Stops every refresh and the podcast download and waits for their workers, so that nothing
  // changes the store any more.
  void StopRefreshes();

  // Starts loading the data folder's channels file on a thread of its own, for the next
  // OpenChannelsFile: the start-up builds the window meanwhile.
  void PreloadChannelsFile();
  // Opens the store from the channels file, taking the preloaded one if there is one, and removes
  // what an interrupted refresh or save left in the data folder. The store is open from now on,
  // whether the file read or not.
  ChannelsFileOpening OpenChannelsFile();
  // A new user's store, which has no channels file to read, is open once the welcome screen is
  // left.
  void MarkStoreOpen() { storeOpen_ = true; }
  // Until the store is open, Back always leads to the category screen, and leaving the program
  // saves nothing.
  bool StoreOpen() const { return storeOpen_; }
  // Saves the store and empties it; false when the save failed.
  bool CloseStore();

private:
  // First, so that it is let go only after every worker that writes in the folder has ended.
  FolderLock folderLock_;
  // Before the engine and the download, which stop through them.
  TransferStops stops_;
  bool storeOpen_ = false;
  std::unique_ptr<Volumes> volumes_;
  std::unique_ptr<ChannelStore> store_;
  std::unique_ptr<StorageLayout> layout_;
  std::unique_ptr<PasswordProtector> passwords_;
  std::unique_ptr<WelcomeScreen> welcome_;
  std::unique_ptr<CategoryScreen> category_;
  std::unique_ptr<HeadlinesScreen> headlines_;
  std::unique_ptr<ItemScreen> item_;
  std::unique_ptr<StoryScreen> story_;
  std::unique_ptr<DataConnection> connection_;
  // Before the observer, which asks for a save after each refresh.
  std::unique_ptr<SaveSchedule> saving_;
  std::unique_ptr<QtRefreshObserver> observer_;
  std::unique_ptr<RefreshEngine> engine_;
  std::unique_ptr<PodcastDownload> podcasts_;
  std::future<LoadedChannelsFile> preloaded_;
};

}  // namespace tw
