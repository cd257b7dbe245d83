#pragma once

// One refresh of one channel, in the calling thread: download the feed, read it in with the read
// state of the previous items, fetch the logo and the offline content the channel asks for, and
// show each step through the observer.
//
// Threads. Whoever runs it has claimed the channel (RefreshClaims), so no other refresh touches
// it meanwhile. The channel's fields are read and written under its items guard, in short steps;
// no lock is held across a transfer, a parse or a call of the observer.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Channel.h"
#include "DataConnection.h"
#include "DownloadOptions.h"
#include "FeedFetch.h"
#include "RefreshObserver.h"
#include "RefreshServices.h"
#include "StorageLayout.h"
#include "StringId.h"
#include "TransferBatch.h"

namespace tw {

// 3, and one more for each offline step that shows its own progress.
std::int64_t ProgressSteps(const Channel& channel);

// The transfer of a channel's logo into its file in the data folder.
struct LogoFetch {
  std::u16string url;
  std::u16string localName;
  DownloadOptions options;
};
DownloadResult FetchLogo(const LogoFetch& logo, StorageLayout& layout, DataConnection& connection);

class ChannelRefresh {
public:
  // Brings the feed at the download step: the fetch-ahead of a refresh of all channels has it
  // ready. When it has none, the feed is downloaded there and then.
  using Fetch = std::function<std::optional<FetchedFeed>()>;
  // What a refresh of all channels lends the refresh of each channel: its feed fetched ahead, and
  // the download threads, which fetch the channel's pictures a few at a time within their limits.
  // The logo is left to the caller (TakeLogo), who can fetch it beside the next channels' feeds
  // rather than make every channel wait for its own.
  struct InRun {
    Fetch fetch;
    TransferRunner runTransfer;
  };

  ChannelRefresh(const RefreshServices& services, ChannelPtr channel);

  // Alone: everything is fetched in this thread. Ends with the progress strip hidden, whatever
  // the outcome.
  RefreshOutcome Run();
  RefreshOutcome Run(const InRun& run);
  // After a Run in a refresh of all channels: the logo's transfer, when the channel names a logo
  // and the refresh came as far as its step.
  std::optional<LogoFetch> TakeLogo();

private:
  struct Settings {
    OptionalText url;
    Credentials credentials;
    ChannelStatus status = ChannelStatus::Idle;
    std::int64_t steps = 0;
    bool showEmbedImages = false;
    bool dwnldEmbedImages = false;
    bool dwnldStories = false;
    bool dwnldPodcasts = false;
  };

  RefreshOutcome RunSteps();
  Settings TakeSettings() const;
  RefreshOutcome Steps();
  FetchedFeed Bring() const;
  FetchedFeed FetchHere() const;
  std::optional<std::filesystem::path> GiveStoredFeedName();
  RefreshOutcome Complete(const std::filesystem::path& stored,
                          const std::filesystem::path& incoming);
  bool ReadFeed(const std::filesystem::path& stored, const std::filesystem::path& incoming);
  std::optional<LogoFetch> LogoOfChannel() const;
  void FetchOfflineContent();
  void KeepItemState(const std::filesystem::path& stored);
  void SetStatus(ChannelStatus status);
  // True when the channel was still marked as updating.
  bool ResetUpdatingStatus();
  RefreshOutcome Fail(StringId textId, std::optional<int> code);
  RefreshOutcome Stopped();

  const RefreshServices& services_;
  const ChannelPtr channel_;
  Settings settings_;
  // Empty when alone.
  InRun run_;
  std::optional<LogoFetch> leftLogo_;
};

}  // namespace tw
