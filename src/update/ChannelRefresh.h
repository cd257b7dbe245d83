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

#include "Channel.h"
#include "FeedFetch.h"
#include "RefreshObserver.h"
#include "RefreshServices.h"

namespace tw {

// 3, and one more for each offline step that shows its own progress.
std::int64_t ProgressSteps(const Channel& channel);

class ChannelRefresh {
public:
  // Brings the feed at the download step: the fetch-ahead of a refresh of all channels has it
  // ready. When it has none, or there is no fetch, the feed is downloaded there and then.
  using Fetch = std::function<std::optional<FetchedFeed>()>;

  ChannelRefresh(const RefreshServices& services, ChannelPtr channel);

  // Ends with the progress strip hidden, whatever the outcome.
  RefreshOutcome Run(const Fetch& fetch = {});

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

  Settings TakeSettings() const;
  RefreshOutcome Steps(const Fetch& fetch);
  FetchedFeed Bring(const Fetch& fetch) const;
  FetchedFeed FetchHere() const;
  std::optional<std::filesystem::path> GiveStoredFeedName();
  RefreshOutcome Complete(const std::filesystem::path& stored,
                          const std::filesystem::path& incoming);
  bool ReadFeed(const std::filesystem::path& stored, const std::filesystem::path& incoming);
  void FetchLogo();
  void FetchOfflineContent();
  void KeepItemState(const std::filesystem::path& stored);
  void SetStatus(ChannelStatus status);
  // True when the channel was still marked as updating.
  bool ResetUpdatingStatus();
  RefreshOutcome Fail(int textId, std::optional<int> code);
  RefreshOutcome Stopped();

  const RefreshServices& services_;
  const ChannelPtr channel_;
  Settings settings_;
};

}  // namespace tw
