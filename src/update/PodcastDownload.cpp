/*
 * Downloads one item's podcast on a worker thread and reports its progress and result to the
 * observer. Start copies what is needed into a Job and launches Run, which drives the transfer and
 * reports the end. The flag running_ admits one download at a time: Start sets it and Run clears
 * it as its last step. The stop flag in services_.stops is shared with the transfer's options, so
 * Stop only has to set it.
 */
#include "PodcastDownload.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ChannelFiles.h"
#include "DataFolderDownload.h"
#include "FailureText.h"
#include "RefreshServices.h"
#include "RefreshSnapshot.h"

namespace tw {

// What the download needs of the channel and the item, taken on the thread that owns them: the
// podcast file is named by the item's place, and only the feed's server gets the channel's user
// name and password.
struct PodcastDownload::Job {
  ItemKey item;
  std::u16string url;
  std::u16string fileName;
  std::optional<Credentials> credentials;
  std::int64_t fallbackSteps = 0;
};

namespace {

std::optional<std::u16string> EnclosureOf(const FeedItem* item) {
  if (!item || !item->HasEnclosure()) return std::nullopt;
  return *item->enclosureUrl;
}

RefreshOutcome OutcomeOf(const DownloadResult& result) {
  if (result.success) return RefreshOutcome::Refreshed;
  return result.errorCode == kDownloadStopped ? RefreshOutcome::Stopped : RefreshOutcome::Failed;
}

PodcastResult ResultOf(const ItemKey& item, const DownloadResult& download,
                       const DownloadSettings& settings) {
  PodcastResult result{item, OutcomeOf(download), std::nullopt};
  if (result.outcome == RefreshOutcome::Failed) {
    result.errorText = FailureText(download.errorCode, TransferKind::Podcast, settings);
  }
  return result;
}

}  // namespace

PodcastDownload::PodcastDownload(PodcastServices services) : services_(services) {}

PodcastDownload::~PodcastDownload() {
  // The flag has to be up before the join, or the join would wait for the whole transfer. Run
  // clears it on its way out, so the earlier value is put back only afterwards.
  const bool wasStopping = services_.stops.podcast.exchange(true);
  worker_.JoinAll();
  services_.stops.podcast = wasStopping;
}

bool PodcastDownload::Start(const ChannelPtr& channel, const ItemKey& item,
                            RefreshCompletion completion) {
  if (!channel) return false;
  const FeedItem* held = channel->ItemOf(item);
  const std::optional<std::u16string> url = EnclosureOf(held);
  const OptionalText name = url ? PodcastNameOf(*channel, *held) : std::nullopt;
  // The exchange comes last, so a missing item or name returns without marking a download as
  // running. The stop flag is cleared only after it, which keeps a refused Start from cancelling a
  // stop meant for the running download.
  if (!name || running_.exchange(true)) return false;
  services_.stops.podcast = false;
  const auto job = std::make_shared<const Job>(
      Job{item, *url, *name, CredentialsFor(*channel, *url), ProgressSteps(*channel)});
  const bool started = worker_.Start([this, job, completion] { Run(*job, completion); });
  if (!started) running_ = false;
  return started;
}

void PodcastDownload::Stop() { services_.stops.podcast = true; }

bool PodcastDownload::StopAsked() const { return services_.stops.podcast; }

void PodcastDownload::Wait() { worker_.JoinAll(); }

void PodcastDownload::Run(const Job& job, const RefreshCompletion& completion) {
  PodcastObserver& observer = services_.observer;
  const std::int32_t id = job.item.channelId;
  bool shown = false;
  DownloadOptions options = TransferOptions(services_.settings, services_.stops, job.credentials);
  options.progress = [&](DownloadPhase phase, std::int64_t total, std::int64_t done) {
    switch (phase) {
      case DownloadPhase::Started:
        observer.BeginPodcast(id, total > 0 ? total : job.fallbackSteps);
        shown = true;
        break;
      case DownloadPhase::Block:
        observer.PodcastPosition(id, done);
        break;
      case DownloadPhase::Finished:
        observer.EndPodcast(id);
        shown = false;
        break;
    }
  };
  const DownloadResult result =
      DownloadPodcastFile(job.url, job.fileName, options, services_.layout, services_.connection);
  // Closes the progress strip when the transfer began but ended without its Finished phase.
  if (shown) observer.EndPodcast(id);
  observer.PodcastDone(ResultOf(job.item, result, services_.settings), completion);
  // Cleared before running_, since once running_ is false a new Start may get through, and a stop
  // asked of that download would be lost here.
  services_.stops.podcast = false;
  running_ = false;
}

}  // namespace tw
