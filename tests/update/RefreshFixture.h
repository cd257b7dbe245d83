#pragma once

// A store over a data folder in a temporary folder, an observer that records what a refresh
// shows, and a server on 127.0.0.1 whose answers each test sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AppOptions.h"
#include "ChannelStore.h"
#include "DownloadFixture.h"
#include "FakeVolumes.h"
#include "LocalHttpServer.h"
#include "PasswordProtector.h"
#include "PodcastDownload.h"
#include "PodcastObserver.h"
#include "RefreshObserver.h"
#include "RefreshResult.h"
#include "RefreshServices.h"
#include "ScopedEnv.h"
#include "StorageLayout.h"
#include "TempDir.h"
#include "Text.h"
#include "TimeStamp.h"
#include "TransferStops.h"

namespace tw::test {

// The time stamp of an instant, to the second.
inline TimeStamp At(std::chrono::system_clock::time_point when) {
  const auto day = std::chrono::floor<std::chrono::days>(when);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(when - day)};
  SystemTime fields;
  fields.year = static_cast<std::uint16_t>(static_cast<int>(date.year()));
  fields.month = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
  fields.day = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
  fields.dayOfWeek = static_cast<std::uint16_t>(std::chrono::weekday{day}.c_encoding());
  fields.hour = static_cast<std::uint16_t>(time.hours().count());
  fields.minute = static_cast<std::uint16_t>(time.minutes().count());
  fields.second = static_cast<std::uint16_t>(time.seconds().count());
  TimeStamp stamp;
  stamp.Set(fields);
  return stamp;
}

// Every call as one line per channel ("begin 40269 6", "step 40270", "end", "done refreshed"),
// so that a test compares what a channel showed, in order, at a glance. A result shows as what it
// makes of the channel's row: "updated" for fresh items, "status 2" for a failure, "status back"
// for a stop, which shows the status of the channel's error state again, "logo failed" for a logo
// that failed after the result, nothing when the channel is left untouched.
//
// Results, completions and the end of a refresh of all channels are handled on the thread that
// made the observer, as the reader's user-interface thread handles them: at once when they come on
// it, else when the test calls Deliver.
class RecordingObserver : public RefreshObserver, public PodcastObserver {
public:
  // Where the results go; the fixture's store unless a test says otherwise.
  void UseStore(ChannelStore& store) { store_ = &store; }

  void RefreshBegun(std::int32_t channelId) override { Add(channelId, "status 1"); }
  void BeginProgress(std::int32_t channelId, std::optional<StringId> text,
                     std::int64_t steps) override {
    Add(channelId, "begin " + Number(text) + " " + std::to_string(steps));
    if (onBegin) onBegin(channelId);
  }
  void StepProgress(std::int32_t channelId, std::optional<StringId> text) override {
    Add(channelId, "step " + Number(text));
  }
  void SetProgressPos(std::int32_t channelId, std::int64_t position) override {
    Add(channelId, "pos " + std::to_string(position));
  }
  void EndProgress(std::int32_t channelId) override { Add(channelId, "end"); }
  void RefreshResultReady(RefreshResult result) override {
    if (const std::optional<std::string> line = RowLine(result)) Add(result.channelId, *line);
    {
      const std::lock_guard lock(mutex_);
      if (!result.offlineFailures.empty()) {
        offlineFailures_[result.channelId] = result.offlineFailures;
      }
    }
    const auto held = std::make_shared<RefreshResult>(std::move(result));
    OnOwner([this, held] { ApplyRefreshResult(*store_, std::move(*held)); });
  }
  void RefreshDone(std::int32_t channelId, RefreshOutcome outcome,
                   RefreshCompletion completion) override {
    Done(channelId, outcome, std::move(completion));
  }
  void RefreshAllDone(const RefreshTally& tally) override {
    OnOwner([this, tally] { StampAfterRefreshAll(*store_, tally); });
  }

  void BeginPodcast(std::int32_t channelId, std::int64_t steps) override {
    BeginProgress(channelId, std::nullopt, steps);
  }
  void PodcastPosition(std::int32_t channelId, std::int64_t bytes) override {
    SetProgressPos(channelId, bytes);
  }
  void EndPodcast(std::int32_t channelId) override { EndProgress(channelId); }
  void PodcastDone(const PodcastResult& result, RefreshCompletion completion) override {
    Add(result.item.channelId, "row");
    if (result.errorText) Add(result.item.channelId, "error " + ToNarrow(*result.errorText));
    Done(result.item.channelId, result.outcome, std::move(completion));
  }

  // Handles what came on other threads, in the order it came.
  void Deliver() {
    for (;;) {
      std::function<void()> next;
      {
        const std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        next = std::move(pending_.front());
        pending_.pop_front();
      }
      next();
    }
  }

  std::vector<std::string> Lines(int channelId) const {
    const std::lock_guard lock(mutex_);
    const auto found = lines_.find(channelId);
    return found == lines_.end() ? std::vector<std::string>{} : found->second;
  }
  // Why the channel's files besides its feed did not come, as its last result said.
  std::vector<std::u16string> OfflineFailures(int channelId) const {
    const std::lock_guard lock(mutex_);
    const auto found = offlineFailures_.find(channelId);
    return found == offlineFailures_.end() ? std::vector<std::u16string>{} : found->second;
  }
  // The channels in the order their refreshes began.
  std::vector<int> BeginOrder() const {
    const std::lock_guard lock(mutex_);
    return beginOrder_;
  }
  // The strip is shown by a begin and hidden by an end; true when every channel's strip that
  // was shown is hidden again.
  bool StripsHidden() const {
    const std::lock_guard lock(mutex_);
    for (const auto& [id, lines] : lines_) {
      int shown = 0;
      for (const std::string& line : lines) {
        if (line.starts_with("begin")) ++shown;
        if (line == "end" && shown > 0) --shown;
      }
      if (shown != 0) return false;
    }
    return true;
  }
  bool WaitForDone(int count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return done_ >= count; });
  }

  // Called at each begin, on the thread of the refresh, before the refresh goes on.
  std::function<void(int channelId)> onBegin;

private:
  // A text by its number, 0 for none, as the expected lines write it.
  static std::string Number(std::optional<StringId> text) {
    return std::to_string(text ? static_cast<int>(*text) : 0);
  }
  static const char* Name(RefreshOutcome outcome) {
    switch (outcome) {
      case RefreshOutcome::Refreshed:
        return "refreshed";
      case RefreshOutcome::Failed:
        return "failed";
      case RefreshOutcome::Stopped:
        return "stopped";
    }
    return "?";
  }
  static std::optional<std::string> RowLine(const RefreshResult& result) {
    switch (result.end) {
      case RefreshEnd::Refreshed:
        return "updated";
      case RefreshEnd::Unchanged:
        return "unchanged";
      case RefreshEnd::DownloadFailed:
      case RefreshEnd::ParseFailed:
      case RefreshEnd::PasswordUnreadable:
        return "status " + std::to_string(static_cast<int>(ChannelStatus::Failed));
      case RefreshEnd::Stopped:
        return "status back";
      case RefreshEnd::LogoFailed:
        return "logo failed";
      case RefreshEnd::Untouched:
        break;
    }
    return std::nullopt;
  }
  void Done(std::int32_t channelId, RefreshOutcome outcome, RefreshCompletion completion) {
    if (completion) {
      OnOwner([this, channelId, completion = std::move(completion)] {
        completion(store_->FindChannel(channelId));
      });
    }
    {
      const std::lock_guard lock(mutex_);
      lines_[channelId].push_back(std::string("done ") + Name(outcome));
      ++done_;
    }
    changed_.notify_all();
  }
  void OnOwner(std::function<void()> work) {
    {
      const std::lock_guard lock(mutex_);
      pending_.push_back(std::move(work));
    }
    if (std::this_thread::get_id() == owner_) Deliver();
  }
  void Add(std::int32_t channelId, std::string line) {
    const std::lock_guard lock(mutex_);
    if (line.starts_with("begin")) beginOrder_.push_back(channelId);
    lines_[channelId].push_back(std::move(line));
  }

  const std::thread::id owner_ = std::this_thread::get_id();
  ChannelStore* store_ = nullptr;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> pending_;
  std::map<int, std::vector<std::string>> lines_;
  std::map<int, std::vector<std::u16string>> offlineFailures_;
  std::vector<int> beginOrder_;
  int done_ = 0;
};

// Holds the handlers that wait at it until the test opens it (or the limit passes), and counts
// the requests that arrived.
class Gate {
public:
  void Wait(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    changed_.wait_for(lock, limit, [this] { return open_; });
  }
  // Notified under the lock: a test may destroy the gate as soon as its wait returns.
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool WaitForArrivals(int count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return arrived_ >= count; });
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int arrived_ = 0;
  bool open_ = false;
};

class RefreshFixture : public testing::Test {
protected:
  RefreshFixture() { observer.UseStore(store); }

  static DownloadSettings QuickSettings() {
    DownloadSettings settings;
    settings.connectTimeout = std::chrono::seconds(2);
    settings.receiveTimeout = std::chrono::seconds(2);
    return settings;
  }

  RefreshServices Services(ChannelStore& forStore) {
    observer.UseStore(forStore);
    return {forStore, layout, passwords, connection, observer, stops, QuickSettings(), {}};
  }
  RefreshServices Services() { return Services(store); }
  PodcastServices Podcasts() { return {layout, connection, observer, stops, QuickSettings()}; }
  // Waits for the workers of the engine or the download, then handles what they reported.
  template <typename Workers>
  void WaitAndDeliver(Workers& workers) {
    workers.Wait();
    observer.Deliver();
  }

  // Answers the path with the body, in which "{base}" stands for the server's address.
  void Serve(const std::string& path, std::string body, int status = 200,
             std::string type = "application/xml") {
    ChangeBody(path, std::move(body));
    server.Routes().Get(path, [this, path, status, type](const httplib::Request& request,
                                                         httplib::Response& response) {
      log.Add(request);
      response.status = status;
      response.set_content(Expand(BodyOf(path)), type);
    });
  }
  // Sends blocks for as long as anyone takes them, up to a bound that only a transfer without a
  // size limit reaches; of a type the server does not compress.
  void ServeLargeWithoutEnd(const std::string& path, const std::string& type) {
    server.Routes().Get(path, [type](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(type, [](std::size_t offset, httplib::DataSink& sink) {
        if (offset > 64 * 1024 * 1024) return false;
        const std::string block(65536, ' ');
        return sink.write(block.data(), block.size());
      });
    });
  }
  // The next requests for the path get the new body.
  void ChangeBody(const std::string& path, std::string body) {
    const std::lock_guard lock(bodiesMutex_);
    bodies_[path] = std::move(body);
  }
  std::string Expand(std::string text) const {
    const std::string base = server.Url("");
    for (std::size_t at = text.find("{base}"); at != std::string::npos;
         at = text.find("{base}", at + base.size())) {
      text.replace(at, 6, base);
    }
    return text;
  }

  std::string BodyOf(const std::string& path) const {
    const std::lock_guard lock(bodiesMutex_);
    return bodies_.at(path);
  }

  Category& AddCategory(const std::u16string& name) {
    return *store.categories.emplace_back(std::make_unique<Category>(name));
  }
  // A channel of the category whose feed is the path on the server.
  ChannelPtr AddChannel(Category& category, int id, const std::string& path) {
    auto channel = std::make_shared<Channel>();
    channel->ID = id;
    channel->xmlUrl = ToWide(server.Url(path));
    channel->title = u"Channel " + IntToText(id);
    category.AppendChannel(channel);
    store.nextID = std::max(store.nextID, id + 1);
    return channel;
  }

  std::filesystem::path DataFolder() const { return volumes.MainDocuments() / "TWChannelsData"; }
  std::filesystem::path Data(const std::u16string& name) const {
    return DataFolder() / std::filesystem::path(name);
  }
  std::filesystem::path StoredFeed(int id) const {
    return DataFolder() / ("Channel" + std::to_string(id) + ".xml");
  }
  // Files that only a transfer or a refresh in progress may leave.
  std::vector<std::string> StrayFiles() const {
    std::vector<std::string> stray;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(DataFolder(), error), end;
         !error && entry != end; entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      // An atomic save writes a hidden temporary file first.
      if (name.starts_with(".") || name.ends_with(".part") || name.ends_with(".new") ||
          name.ends_with(".ahead")) {
        stray.push_back(name);
      }
    }
    return stray;
  }

  ScopedEnv noProxy{"no_proxy", "*"};
  FakeVolumes volumes;
  AppOptions options;
  StorageLayout layout{volumes, options};
  TempDir keys;
  PasswordProtector passwords{keys.Path()};
  AlwaysOnDataConnection connection;
  ChannelStore store;
  RecordingObserver observer;
  TransferStops stops;
  RequestLog log;
  // For handlers that keep a request waiting.
  Gate gate;
  // Everything that handlers use is declared above the server, and nothing in a derived fixture
  // or a test body: the server stops, and its threads are joined, before any of it goes away.
  mutable std::mutex bodiesMutex_;
  std::map<std::string, std::string> bodies_;
  // Last, so that it stops before anything its handlers use goes away.
  LocalHttpServer server;
};

}  // namespace tw::test
