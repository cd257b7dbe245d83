#include "PodcastDownload.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "ChannelFiles.h"
#include "DataFolderDownload.h"
#include "ChannelRefresh.h"

namespace tw {

namespace {

// What the download needs of the channel, copied under its guard, since a refresh may replace
// the items while the podcast arrives: the credentials, and the items up to this one, which
// keeps its place and so gets its own file name. None when the item has no podcast or is not
// the channel's.
std::shared_ptr<const Channel> StandIn(const Channel& channel, const ItemKey& key) {
  const auto lock = channel.LockItems();
  const FeedItem* item = channel.ItemOf(key);
  if (!item || !item->HasEnclosure()) return nullptr;
  auto standIn = std::make_shared<Channel>();
  standIn->ID = channel.ID;
  standIn->userName = channel.userName;
  standIn->password = channel.password;
  for (const auto& held : channel.Items()) {
    auto place = std::make_unique<FeedItem>();
    const bool found = held.get() == item;
    if (found) {
      place->enclosureUrl = item->enclosureUrl;
      place->mediaKind = item->mediaKind;
    }
    standIn->AppendItem(std::move(place));
    if (found) break;
  }
  return standIn;
}

std::int64_t FallbackSteps(const Channel& channel) {
  const auto lock = channel.LockItems();
  return ProgressSteps(channel);
}

RefreshOutcome OutcomeOf(const DownloadResult& result) {
  if (result.success) return RefreshOutcome::Refreshed;
  return result.errorCode == kDownloadStopped ? RefreshOutcome::Stopped : RefreshOutcome::Failed;
}

}  // namespace

PodcastDownload::PodcastDownload(RefreshServices services) : services_(services) {}

PodcastDownload::~PodcastDownload() {
  const bool wasStopping = services_.stops.podcast.exchange(true);
  worker_.JoinAll();
  services_.stops.podcast = wasStopping;
}

bool PodcastDownload::Start(ChannelPtr channel, const ItemKey& item, RefreshCompletion completion) {
  if (!channel) return false;
  std::shared_ptr<const Channel> standIn = StandIn(*channel, item);
  if (!standIn || running_.exchange(true)) return false;
  services_.stops.podcast = false;
  const bool started = worker_.Start(
      [this, channel, item, standIn, completion] { Run(channel, item, *standIn, completion); });
  if (!started) running_ = false;
  return started;
}

void PodcastDownload::Stop() { services_.stops.podcast = true; }

bool PodcastDownload::StopAsked() const { return services_.stops.podcast; }

void PodcastDownload::Wait() { worker_.JoinAll(); }

void PodcastDownload::Run(const ChannelPtr& channel, const ItemKey& item, const Channel& standIn,
                          const RefreshCompletion& completion) {
  RefreshObserver& observer = services_.observer;
  const std::int64_t fallbackSteps = FallbackSteps(*channel);
  bool shown = false;
  DownloadOptions options = TransferOptions(services_, CredentialsOf(standIn));
  options.progress = [&](DownloadPhase phase, std::int64_t total, std::int64_t done) {
    switch (phase) {
      case DownloadPhase::Started:
        observer.BeginProgress(channel, std::nullopt, total > 0 ? total : fallbackSteps);
        shown = true;
        break;
      case DownloadPhase::Block:
        observer.SetProgressPos(channel, done);
        break;
      case DownloadPhase::Finished:
        observer.EndProgress(channel);
        shown = false;
        break;
    }
  };
  const DownloadResult result = DownloadPodcast(standIn, *standIn.Items().back(), options,
                                                services_.layout, services_.connection);
  if (shown) observer.EndProgress(channel);
  observer.ItemRowChanged(channel, item);
  observer.RefreshDone(channel, OutcomeOf(result), completion);
  services_.stops.podcast = false;
  running_ = false;
}

}  // namespace tw
