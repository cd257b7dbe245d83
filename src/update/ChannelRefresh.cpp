#include "ChannelRefresh.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

#include "ChannelFiles.h"
#include "DataFolderDownload.h"
#include "FileServices.h"
#include "OfflineContent.h"
#include "ScopedDataConnection.h"
#include "StorageNames.h"
#include "StoredFeed.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// A single refresh fetches into a name of its own, so that it never meets a fetch-ahead of the
// same channel, which uses another.
constexpr std::u16string_view kIncomingSuffix = u".new";

// The fresh items take their read state from these: the channel's items when they are in
// memory, else those of the stored feed about to be replaced, which is where a channel not
// opened since start-up keeps what the user read. Only what the carry-over compares is copied.
void TakePreviousState(const Channel& channel, Channel& fresh, const fs::path& stored,
                       bool readStored) {
  {
    const auto lock = channel.LockItems();
    fresh.ID = channel.ID;
    fresh.image = channel.image;
    fresh.encoding = channel.encoding;
    for (const auto& item : channel.Items()) {
      auto state = std::make_unique<FeedItem>();
      state->link = item->link;
      state->pubDate = item->pubDate;
      state->read = item->read;
      fresh.AppendItem(std::move(state));
    }
  }
  if (readStored && fresh.Items().empty() && FileExists(stored)) ReadStoredFeed(fresh, stored);
}

// What ReadStoredFeed would have left in the channel, moved over in one short guarded step.
void Adopt(Channel& channel, Channel& fresh) {
  const Channel::ItemList replaced = channel.ReplaceItems(fresh.ReplaceItems({}));
  const auto lock = channel.LockItems();
  channel.feedKind = fresh.feedKind;
  channel.encoding = std::move(fresh.encoding);
  channel.image = std::move(fresh.image);
  channel.matchCount = 0;
  const std::int32_t count = channel.RecountItems();
  channel.SetNewItemCount(count - channel.CountReadItems());
}

bool HoldsItemState(const Channel& channel) {
  const auto lock = channel.LockItems();
  return std::any_of(channel.Items().begin(), channel.Items().end(),
                     [](const auto& item) { return item->read || !item->embeddedImages.empty(); });
}

void RemoveFile(const fs::path& file) {
  std::error_code ignored;
  if (!file.empty()) fs::remove(file, ignored);
}

}  // namespace

std::int64_t ProgressSteps(const Channel& channel) {
  std::int64_t steps = 3;
  if (channel.showEmbedImages && channel.dwnldEmbedImages) ++steps;
  if (channel.dwnldStories) ++steps;
  if (channel.dwnldPodcasts) ++steps;
  return steps;
}

DownloadResult FetchLogo(const LogoFetch& logo, StorageLayout& layout, DataConnection& connection) {
  return DownloadToDataFolder(logo.url, logo.localName, logo.options, layout, connection);
}

ChannelRefresh::ChannelRefresh(const RefreshServices& services, ChannelPtr channel)
    : services_(services), channel_(std::move(channel)) {}

RefreshOutcome ChannelRefresh::Run() {
  run_ = {};
  return RunSteps();
}

RefreshOutcome ChannelRefresh::Run(const InRun& run) {
  run_ = run;
  return RunSteps();
}

RefreshOutcome ChannelRefresh::RunSteps() {
  leftLogo_.reset();
  RefreshOutcome outcome = RefreshOutcome::Failed;
  try {
    outcome = Steps();
  } catch (const std::exception&) {
    // Only memory can run out here; the channel must not stay marked as updating.
    if (ResetUpdatingStatus()) services_.observer.ChannelStatusChanged(channel_);
  }
  services_.observer.EndProgress(channel_);
  return outcome;
}

std::optional<LogoFetch> ChannelRefresh::TakeLogo() { return std::exchange(leftLogo_, {}); }

ChannelRefresh::Settings ChannelRefresh::TakeSettings() const {
  const Channel& channel = *channel_;
  const auto lock = channel.LockItems();
  Settings settings;
  settings.url = channel.xmlUrl;
  settings.credentials = CredentialsOf(channel);
  settings.status = channel.status;
  settings.steps = ProgressSteps(channel);
  settings.showEmbedImages = channel.showEmbedImages;
  settings.dwnldEmbedImages = channel.dwnldEmbedImages;
  settings.dwnldStories = channel.dwnldStories;
  settings.dwnldPodcasts = channel.dwnldPodcasts;
  return settings;
}

RefreshOutcome ChannelRefresh::Steps() {
  settings_ = TakeSettings();
  if (!settings_.url || settings_.url->empty()) return RefreshOutcome::Failed;
  const ScopedDataConnection connection(services_.connection, *settings_.url);
  SetStatus(ChannelStatus::Updating);
  services_.observer.ChannelStatusChanged(channel_);
  services_.observer.BeginProgress(channel_, StringId::DownloadingChannel, settings_.steps);

  const std::optional<fs::path> stored = GiveStoredFeedName();
  const FetchedFeed fetched = stored ? Bring() : FetchImpossible();
  RefreshOutcome outcome = RefreshOutcome::Failed;
  if (fetched.result.errorCode == kDownloadStopped) {
    outcome = Stopped();
  } else if (!fetched.result.success) {
    outcome = Fail(StringId::DownloadFailed, fetched.result.errorCode);
  } else {
    outcome = Complete(*stored, fetched.incoming);
  }
  RemoveFile(fetched.incoming);
  return outcome;
}

FetchedFeed ChannelRefresh::Bring() const {
  std::optional<FetchedFeed> ready = run_.fetch ? run_.fetch() : std::nullopt;
  return ready ? std::move(*ready) : FetchHere();
}

FetchedFeed ChannelRefresh::FetchHere() const {
  std::optional<FeedFetchJob> job;
  {
    const auto lock = channel_->LockItems();
    job = FeedFetchJobOf(*channel_, kIncomingSuffix,
                         TransferOptions(services_, settings_.credentials), services_.layout);
  }
  return job ? FetchFeed(*job, services_.layout, services_.connection) : FetchImpossible();
}

std::optional<fs::path> ChannelRefresh::GiveStoredFeedName() {
  Channel& channel = *channel_;
  const auto lock = channel.LockItems();
  if (!channel.storedFeedName) channel.storedFeedName = StoredFeedFileName(channel.ID);
  return ConfinedDataPath(services_.layout, channel.ID, channel.storedFeedName);
}

RefreshOutcome ChannelRefresh::Complete(const fs::path& stored, const fs::path& incoming) {
  {
    const auto lock = channel_->LockItems();
    channel_->hasErrors = false;
  }
  services_.observer.StepProgress(channel_, StringId::ParsingChannel);
  if (!ReadFeed(stored, incoming)) return Fail(StringId::ParseFailed, std::nullopt);
  {
    const auto lock = channel_->LockItems();
    channel_->updateTime.Set(TimeStamp::NowUtc());
  }
  services_.observer.StepProgress(channel_, StringId::DownloadingImage);
  std::optional<LogoFetch> logo = LogoOfChannel();
  if (logo && !run_.runTransfer) {
    FetchLogo(*logo, services_.layout, services_.connection);
  } else {
    leftLogo_ = std::move(logo);
  }
  FetchOfflineContent();
  KeepItemState(stored);
  SetStatus(ChannelStatus::Idle);
  services_.observer.ChannelUpdated(channel_);
  return RefreshOutcome::Refreshed;
}

// A copy that does not read as a feed never reaches the channel or its stored feed. A transfer
// that fetched nothing (an address of a kind that is passed over) leaves the stored feed to be
// read as it stands.
bool ChannelRefresh::ReadFeed(const fs::path& stored, const fs::path& incoming) {
  const bool fetchedCopy = !incoming.empty() && FileExists(incoming);
  Channel fresh;
  TakePreviousState(*channel_, fresh, stored, fetchedCopy);
  if (!ReadStoredFeed(fresh, fetchedCopy ? incoming : stored)) return false;
  if (fetchedCopy) {
    // The carried-over read marks go into the copy before it replaces the stored feed: a crash
    // between the two steps would otherwise leave a stored feed that forgot what was read.
    if (HoldsItemState(fresh)) WriteItemState(fresh, incoming);
    std::error_code error;
    fs::rename(incoming, stored, error);
    if (error) return false;
  }
  Adopt(*channel_, fresh);
  return true;
}

// The logo file's name comes from the feed, so it must stay inside the channel's files.
std::optional<LogoFetch> ChannelRefresh::LogoOfChannel() const {
  ChannelImage image;
  int id = 0;
  {
    const auto lock = channel_->LockItems();
    image = channel_->image;
    id = channel_->ID;
  }
  if (!image.url || !image.localName || !ConfinedDataPath(services_.layout, id, image.localName)) {
    return std::nullopt;
  }
  return LogoFetch{*image.url, *image.localName, TransferOptions(services_, settings_.credentials)};
}

void ChannelRefresh::FetchOfflineContent() {
  const OfflineContext context{
      services_.layout,
      services_.connection,
      services_.settings,
      services_.stops.refresh,
      [this](const ItemKey& item) { services_.observer.ItemRowChanged(channel_, item); },
      run_.runTransfer};
  Channel& channel = *channel_;
  if (!settings_.showEmbedImages) {
    StripImages(channel, context);
  } else if (settings_.dwnldEmbedImages) {
    services_.observer.StepProgress(channel_, StringId::DownloadingEmbeddedImages);
    DownloadEmbeddedImages(channel, context);
  } else {
    RewriteStoredImages(channel, services_.layout);
  }
  if (settings_.dwnldStories) {
    services_.observer.StepProgress(channel_, StringId::DownloadingStories);
    DownloadStories(channel, context);
  }
  if (settings_.dwnldPodcasts) {
    services_.observer.StepProgress(channel_, StringId::DownloadingPodcasts);
    DownloadPodcasts(channel, context);
  }
}

// The fresh stored feed comes from the server without any read marks or picture lists; written
// at once, they survive even a crash before the next save.
void ChannelRefresh::KeepItemState(const fs::path& stored) {
  if (!HoldsItemState(*channel_) || WriteItemState(*channel_, stored)) return;
  const auto lock = channel_->LockItems();
  channel_->itemsChanged = true;
}

bool ChannelRefresh::ResetUpdatingStatus() {
  const auto lock = channel_->LockItems();
  if (channel_->status != ChannelStatus::Updating) return false;
  channel_->status = settings_.status;
  return true;
}

void ChannelRefresh::SetStatus(ChannelStatus status) {
  const auto lock = channel_->LockItems();
  channel_->status = status;
}

RefreshOutcome ChannelRefresh::Fail(StringId textId, std::optional<int> code) {
  {
    Channel& channel = *channel_;
    const auto lock = channel.LockItems();
    channel.status = ChannelStatus::Failed;
    channel.hasErrors = true;
    if (code) {
      channel.SetErrorText(textId, *code, true);
    } else {
      channel.SetErrorText(textId, true);
    }
  }
  services_.observer.ChannelStatusChanged(channel_);
  return RefreshOutcome::Failed;
}

// The user's stop is no failure of the channel: it looks as it did before the refresh.
RefreshOutcome ChannelRefresh::Stopped() {
  SetStatus(settings_.status);
  services_.observer.ChannelStatusChanged(channel_);
  return RefreshOutcome::Stopped;
}

}  // namespace tw
