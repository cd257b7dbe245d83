#pragma once

// One refresh of one channel, in the calling thread: download the feed, read it in with the read
// state of the previous items, fetch the logo and the offline content the channel asks for, and
// show each step through the observer.
//
// Threads. The refresh works on its snapshot of the channel and on a channel of its own, and
// hands back a RefreshResult: it never reads or changes the store's channel. Whoever runs it has
// claimed the channel (RefreshClaims), so that no other refresh writes its files meanwhile.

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
#include "RefreshResult.h"
#include "RefreshServices.h"
#include "RefreshSnapshot.h"
#include "ServerWaits.h"
#include "StorageLayout.h"
#include "StoredFeed.h"
#include "TimeStamp.h"
#include "TransferBatch.h"
#include "TransferFailures.h"

namespace tw {

// The transfer of a channel's logo into its file in the data folder.
struct LogoFetch {
  int channelId = 0;
  std::u16string url;
  std::u16string localName;
  DownloadOptions options;
};
DownloadResult FetchLogo(const LogoFetch& logo, StorageLayout& layout, DataConnection& connection);
// What the channel's error text says of a logo that did not come, with the time; none when it
// came or was stopped.
OptionalText LogoFailureText(int code, const DownloadSettings& settings);

class ChannelRefresh {
public:
  // Brings the feed at the download step: the fetch-ahead of a refresh of all channels has it
  // ready. When it has none, the feed is downloaded there and then.
  using Fetch = std::function<std::optional<FetchedFeed>()>;
  // What a refresh of all channels lends the refresh of each channel: its feed fetched ahead, the
  // download threads, which fetch the channel's pictures a few at a time within their limits, and
  // the servers that asked to be left alone. The logo is left to the caller (TakeLogo), who can
  // fetch it beside the next channels' feeds rather than make every channel wait for its own.
  struct InRun {
    Fetch fetch;
    TransferRunner runTransfer;
    ServerWaits* waits = nullptr;
  };

  ChannelRefresh(const RefreshServices& services, const RefreshSnapshot& snapshot);

  // Alone: everything is fetched in this thread.
  RefreshResult Run();
  RefreshResult Run(const InRun& run);
  // After a Run in a refresh of all channels: the logo's transfer, when the channel names a logo
  // and the refresh came as far as its step.
  std::optional<LogoFetch> TakeLogo();

private:
  RefreshResult RunSteps();
  void Steps();
  FetchedFeed Bring() const;
  FetchedFeed FetchHere() const;
  void Complete(const std::filesystem::path& stored, const FetchedFeed& fetched);
  bool ReadFeed(const std::filesystem::path& stored, const std::filesystem::path* incoming,
                DownloadedFeed& copy);
  bool KeepCopy(DownloadedFeed& copy, const std::filesystem::path& stored);
  void MakeWorkingChannel(const std::filesystem::path& stored, bool readStored);
  std::optional<LogoFetch> LogoOfChannel() const;
  void FetchLogoHere(TransferFailures& failures);
  void FetchOfflineContent(TransferFailures& failures);
  void KeepItemState(const std::filesystem::path& stored);
  void TakeFeed();
  // Shows the text with the time of the failure and backs the channel off.
  void Fail(RefreshEnd end, const std::u16string& text, const TimeStamp& serverRetryTime = {});

  const RefreshServices& services_;
  const RefreshSnapshot& snapshot_;
  const std::int32_t id_;
  // The channel as the refresh makes it: the fresh items and what the feed says of it.
  Channel working_;
  RefreshResult result_;
  // Empty when alone.
  InRun run_;
  std::optional<LogoFetch> leftLogo_;
};

}  // namespace tw
