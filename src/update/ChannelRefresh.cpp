#include "ChannelRefresh.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "BackOff.h"
#include "ChannelFiles.h"
#include "DataFolderDownload.h"
#include "FailureText.h"
#include "FileServices.h"
#include "KeptValidators.h"
#include "LeftoverFiles.h"
#include "OfflineContent.h"
#include "OfflineFiles.h"
#include "ReadStateCarryOver.h"
#include "Resources.h"
#include "ScopedDataConnection.h"
#include "StorageNames.h"
#include "StoredFeed.h"
#include "TransferLimits.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

bool HoldsItemState(const Channel& channel) {
  return std::any_of(channel.Items().begin(), channel.Items().end(),
                     [](const auto& item) { return item->read || !item->embeddedImages.empty(); });
}

void RemoveFile(const fs::path& file) {
  std::error_code ignored;
  if (!file.empty()) fs::remove(file, ignored);
}

}  // namespace

// The logo is asked for with the validators of the copy we have, so that an unchanged one costs a
// short answer; a new name for it fetches it whole.
DownloadResult FetchLogo(const LogoFetch& logo, StorageLayout& layout, DataConnection& connection) {
  const auto copy = ConfinedDataPath(layout, logo.channelId, logo.localName);
  const auto keptIn = layout.DataPath(LogoValidatorsFileName(logo.channelId));
  DownloadOptions options = logo.options;
  if (copy && keptIn)
    options.ifChanged = KeptValidatorsFor(*copy, *keptIn, logo.url, logo.localName);
  DownloadResult result =
      DownloadToDataFolder(logo.url, logo.localName, options, layout, connection);
  if (result.success && !result.notModified && keptIn) {
    KeepValidators(*keptIn, logo.url, logo.localName, result.validators);
  }
  return result;
}

OptionalText LogoFailureText(int code, const DownloadSettings& settings) {
  if (code == 0 || code == kDownloadStopped) return std::nullopt;
  return AtTimeOfNow(FailureText(code, TransferKind::Logo, settings));
}

ChannelRefresh::ChannelRefresh(const RefreshServices& services, const RefreshSnapshot& snapshot)
    : services_(services), snapshot_(snapshot), id_(snapshot.channelId) {}

RefreshResult ChannelRefresh::Run() {
  run_ = {};
  return RunSteps();
}

RefreshResult ChannelRefresh::Run(const InRun& run) {
  run_ = run;
  return RunSteps();
}

RefreshResult ChannelRefresh::RunSteps() {
  leftLogo_.reset();
  result_ = {};
  result_.channelId = id_;
  try {
    Steps();
  } catch (const std::exception&) {
    // Only memory can run out here; the channel must not stay marked as updating.
    result_ = {};
    result_.channelId = id_;
  }
  return std::move(result_);
}

std::optional<LogoFetch> ChannelRefresh::TakeLogo() { return std::exchange(leftLogo_, {}); }

void ChannelRefresh::Steps() {
  if (!snapshot_.url || snapshot_.url->empty()) return;
  // Without its password the feed could only fail with a text that does not say why.
  if (snapshot_.passwordUnreadable) {
    Fail(RefreshEnd::PasswordUnreadable, ResourceString(StringId::SavedPasswordUnreadable));
    return;
  }
  // The channel is claimed: nothing else writes in its folder now but a podcast's download.
  RemoveChannelLeftovers(id_, services_.layout);
  const ScopedDataConnection connection(services_.connection, *snapshot_.url);
  services_.observer.RefreshBegun(id_);
  services_.observer.BeginProgress(id_, StringId::DownloadingChannel, snapshot_.progressSteps);

  result_.storedFeedName = snapshot_.storedFeedName;
  const std::optional<fs::path> stored =
      ConfinedDataPath(services_.layout, id_, snapshot_.storedFeedName);
  const FetchedFeed fetched = stored ? Bring() : FetchImpossible();
  if (fetched.result.errorCode == kDownloadStopped) {
    result_.end = RefreshEnd::Stopped;
  } else if (!fetched.result.success) {
    const int code = fetched.result.errorCode;
    result_.downloadCode = code;
    Fail(RefreshEnd::DownloadFailed,
         FailureText(code, TransferKind::Feed, services_.settings, fetched.serverRetryTime),
         fetched.serverRetryTime);
  } else if (fetched.result.notModified) {
    // Nothing is read or written: the stored feed and what it refers to are as they were.
    result_.end = RefreshEnd::Unchanged;
    result_.updateTime.Set(TimeStamp::NowUtc());
  } else {
    Complete(*stored, fetched);
  }
  RemoveFile(fetched.incoming);
}

FetchedFeed ChannelRefresh::Bring() const {
  std::optional<FetchedFeed> ready = run_.fetch ? run_.fetch() : std::nullopt;
  return ready ? std::move(*ready) : FetchHere();
}

FetchedFeed ChannelRefresh::FetchHere() const {
  const std::optional<FeedFetchJob> job = FeedFetchJobOf(
      snapshot_, kSingleRefreshSuffix, TransferOptions(services_, CredentialsOf(snapshot_)),
      services_.layout, run_.waits);
  return job ? FetchFeed(*job, services_.layout, services_.connection) : FetchImpossible();
}

void ChannelRefresh::Complete(const fs::path& stored, const FetchedFeed& fetched) {
  services_.observer.StepProgress(id_, StringId::ParsingChannel);
  const bool fetchedCopy = !fetched.incoming.empty() && FileExists(fetched.incoming);
  DownloadedFeed copy;
  if (!ReadFeed(stored, fetchedCopy ? &fetched.incoming : nullptr, copy)) {
    Fail(RefreshEnd::ParseFailed, ResourceString(StringId::ParseFailed));
    return;
  }
  result_.updateTime.Set(TimeStamp::NowUtc());
  // Before the offline steps rewrite or strip the texts.
  const OfflineFileNames referenced = ReferencedOfflineFiles(working_);
  services_.observer.StepProgress(id_, StringId::DownloadingImage);
  TransferFailures failures(services_.settings);
  FetchLogoHere(failures);
  FetchOfflineContent(failures);
  result_.offlineFailures = failures.Texts();
  result_.lackedRoom = failures.DiskFull();
  if (!fetchedCopy) {
    KeepItemState(stored);
  } else if (!KeepCopy(copy, stored)) {
    Fail(RefreshEnd::ParseFailed, ResourceString(StringId::ParseFailed));
    return;
  }
  KeepFeedValidators(snapshot_, fetched.result.validators, services_.layout);
  RemoveUnreferencedOfflineFiles(id_, referenced, services_.layout);
  TakeFeed();
}

// A copy that does not read as a feed never reaches the channel or its stored feed. A transfer
// that fetched nothing (an address of a kind that is passed over) leaves the stored feed to be
// read as it stands. The copy is read once, and stays in memory until KeepCopy writes it.
bool ChannelRefresh::ReadFeed(const fs::path& stored, const fs::path* incoming,
                              DownloadedFeed& copy) {
  MakeWorkingChannel(stored, incoming != nullptr);
  const bool read = incoming ? copy.Read(working_, *incoming) : ReadStoredFeed(working_, stored);
  // The carried-over marks are written with the copy; only what the offline steps change later
  // is left for the next save.
  working_.itemsChanged = false;
  return read;
}

// The copy replaces the stored feed with the items' marks and picture lists in it: a crash cannot
// leave a stored feed that forgot what was read, or one whose publisher marked its items read.
// When they cannot be written, the next save writes them.
bool ChannelRefresh::KeepCopy(DownloadedFeed& copy, const fs::path& stored) {
  const FeedKept kept = copy.Keep(working_.Items(), stored);
  if (kept == FeedKept::WithoutItemState) result_.itemsChanged = true;
  return kept != FeedKept::Failed;
}

// The fresh items take their read state from the snapshot's items when they were in memory,
// else from the stored feed about to be replaced, which is where a channel not opened since
// start-up keeps what the user read.
void ChannelRefresh::MakeWorkingChannel(const fs::path& stored, bool readStored) {
  working_.ID = id_;
  working_.xmlUrl = snapshot_.url;
  working_.userName = snapshot_.userName;
  working_.password = snapshot_.password;
  working_.showEmbedImages = snapshot_.showEmbedImages;
  working_.image = snapshot_.image;
  working_.encoding = snapshot_.encoding;
  working_.ReplaceItems(ReadStateOf(snapshot_.readState));
  if (!readStored || !working_.Items().empty() || !FileExists(stored)) return;
  // An earlier version's files follow the items they were fetched for, which only the whole
  // stored feed still tells; otherwise what tells the items apart and their marks is enough.
  if (HoldsPlaceNamedFiles(id_, services_.layout)) {
    ReadStoredFeed(working_, stored);
    AdoptPlaceNamedFiles(working_, services_.layout);
  } else {
    working_.ReplaceItems(ReadStoredItemState(stored));
  }
}

// The logo file's name comes from the feed, so it must stay inside the channel's files.
std::optional<LogoFetch> ChannelRefresh::LogoOfChannel() const {
  const ChannelImage& image = working_.image;
  if (!image.url || !image.localName || !ConfinedDataPath(services_.layout, id_, image.localName)) {
    return std::nullopt;
  }
  // The feed names its logo's address, so only the feed's own server gets the credentials.
  DownloadOptions options =
      TransferOptions(services_.settings, services_.stops, CredentialsFor(working_, *image.url));
  LimitTransfer(options, TransferKind::Logo);
  return LogoFetch{id_, *image.url, *image.localName, std::move(options)};
}

// Alone, the logo comes now and its failure goes into the result; a refresh of all channels
// takes it (TakeLogo) and tells its failure later.
void ChannelRefresh::FetchLogoHere(TransferFailures& failures) {
  std::optional<LogoFetch> logo = LogoOfChannel();
  if (!logo || run_.runTransfer) {
    leftLogo_ = std::move(logo);
    return;
  }
  const int code = FetchLogo(*logo, services_.layout, services_.connection).errorCode;
  failures.Add(TransferKind::Logo, code);
  result_.errorText = LogoFailureText(code, services_.settings);
}

void ChannelRefresh::FetchOfflineContent(TransferFailures& failures) {
  const OfflineContext context{services_.layout,        services_.connection, services_.settings,
                               services_.stops.refresh, run_.runTransfer,     &failures};
  if (!snapshot_.showEmbedImages) {
    StripImages(working_, context);
  } else if (snapshot_.dwnldEmbedImages) {
    services_.observer.StepProgress(id_, StringId::DownloadingEmbeddedImages);
    DownloadEmbeddedImages(working_, context);
  } else {
    RewriteStoredImages(working_, services_.layout);
  }
  if (snapshot_.dwnldStories) {
    services_.observer.StepProgress(id_, StringId::DownloadingStories);
    DownloadStories(working_, context);
  }
  if (snapshot_.dwnldPodcasts) {
    services_.observer.StepProgress(id_, StringId::DownloadingPodcasts);
    DownloadPodcasts(working_, context);
  }
}

// The fresh stored feed comes from the server without any read marks or picture lists; written
// at once, they survive even a crash before the next save.
void ChannelRefresh::KeepItemState(const fs::path& stored) {
  if (HoldsItemState(working_) && !WriteItemState(working_, stored)) result_.itemsChanged = true;
}

void ChannelRefresh::TakeFeed() {
  result_.end = RefreshEnd::Refreshed;
  result_.items = working_.ReplaceItems({});
  result_.feedKind = working_.feedKind;
  result_.image = working_.image;
  result_.encoding = working_.encoding;
  result_.feedTitle = working_.feedTitle;
  // Pictures stripped or pointed at local files change what the stored feed is to hold.
  result_.itemsChanged = result_.itemsChanged || working_.itemsChanged;
}

void ChannelRefresh::Fail(RefreshEnd end, const std::u16string& text,
                          const TimeStamp& serverRetryTime) {
  result_.end = end;
  result_.errorText = AtTimeOfNow(text);
  // A count from a file may be anything.
  result_.failuresInRow =
      std::clamp(snapshot_.failuresInRow, 0, std::numeric_limits<std::int32_t>::max() - 1) + 1;
  result_.serverRetryTime = serverRetryTime;
  result_.retryTime = RetryTimeAfter(result_.failuresInRow, snapshot_.updateInterval,
                                     services_.settings.firstBackOff, serverRetryTime);
}

}  // namespace tw
