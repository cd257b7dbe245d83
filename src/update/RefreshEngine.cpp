#include "RefreshEngine.h"

#include <exception>
#include <unordered_set>
#include <utility>
#include <vector>

#include "FeedFetch.h"
#include "FetchAhead.h"
#include "ScopedDataConnection.h"
#include "StorePersistence.h"

namespace tw {

namespace {

// A fetch-ahead fetches into a name of its own, so that it never meets a single refresh of the
// same channel, which uses another.
constexpr std::u16string_view kFetchAheadSuffix = u".ahead";

// The listed channels first, then the others in store order; a channel listed twice, or in two
// categories, comes once.
ChannelList RefreshOrder(const ChannelList& listed, const ChannelList& all) {
  ChannelList order;
  std::unordered_set<const Channel*> seen;
  for (const ChannelList* list : {&listed, &all}) {
    for (const ChannelPtr& channel : *list) {
      if (channel && seen.insert(channel.get()).second) order.push_back(channel);
    }
  }
  return order;
}

void Count(RefreshTally& tally, RefreshOutcome outcome) {
  switch (outcome) {
    case RefreshOutcome::Refreshed:
      ++tally.refreshed;
      break;
    case RefreshOutcome::Failed:
      ++tally.failed;
      break;
    case RefreshOutcome::Stopped:
      ++tally.stopped;
      break;
  }
}

}  // namespace

bool TimerTickStartsRefresh(const ChannelStore& store, bool refreshRunning) {
  return store.autoUpdate && !refreshRunning && store.AnyChannelDue();
}

ChannelList StoreChannels(const ChannelStore& store) {
  ChannelList all;
  for (const auto& category : store.categories) {
    all.insert(all.end(), category->Channels().begin(), category->Channels().end());
  }
  return RefreshOrder({}, all);
}

RefreshEngine::RefreshEngine(RefreshServices services) : services_(services) {}

RefreshEngine::~RefreshEngine() {
  // The stop reaches every transfer of the workers; the stops outlive the engine, so the stop is
  // put back.
  const bool wasStopping = services_.stops.refresh.exchange(true);
  workers_.JoinAll();
  services_.stops.refresh = wasStopping;
}

bool RefreshEngine::RefreshChannel(ChannelPtr channel, bool onWorker, RefreshCompletion completion,
                                   SingleRefresh kind) {
  if (!channel) return false;
  if (kind != SingleRefresh::Aside) services_.stops.refresh = false;
  if (kind == SingleRefresh::Running) completion = RunningUntil(std::move(completion));
  if (!claims_.Claim(*channel, completion)) return false;
  if (!onWorker) {
    RefreshClaimed(channel, std::move(completion));
    return true;
  }
  if (workers_.Start([this, channel, completion] { RefreshClaimed(channel, completion); })) {
    return true;
  }
  // Whoever waits for the completion (a wait cursor, the running flag) must not wait forever.
  Finish(channel, RefreshOutcome::Failed, std::move(completion));
  return false;
}

bool RefreshEngine::RefreshAll(bool force, const ChannelList& listed) {
  if (allRunning_.exchange(true)) return false;
  ChannelList order = BeginAll(listed);
  const bool started = workers_.Start([this, force, order = std::move(order)] {
    RunAll(force, order);
    allRunning_ = false;
  });
  if (!started) allRunning_ = false;
  return started;
}

std::optional<RefreshTally> RefreshEngine::RefreshAllNow(bool force, const ChannelList& listed) {
  if (allRunning_.exchange(true)) return std::nullopt;
  const RefreshTally tally = RunAll(force, BeginAll(listed));
  allRunning_ = false;
  return tally;
}

bool RefreshEngine::Running() const { return allRunning_ || *singleRunning_; }

void RefreshEngine::Stop() { services_.stops.refresh = true; }

bool RefreshEngine::StopAsked() const { return services_.stops.refresh; }

bool RefreshEngine::Busy() const { return allRunning_ || claims_.AnyClaimed(); }

bool RefreshEngine::IsRefreshing(const Channel& channel) const {
  return claims_.IsClaimed(channel);
}

void RefreshEngine::Wait() { workers_.JoinAll(); }

// The store's lists carry no lock, so they are saved and looked at here, in the caller's thread,
// and the worker only sees the snapshot.
ChannelList RefreshEngine::BeginAll(const ChannelList& listed) {
  ChannelStore& store = services_.store;
  SaveAll(store, services_.layout, services_.passwords);
  services_.stops.refresh = false;
  return RefreshOrder(listed, StoreChannels(store));
}

RefreshTally RefreshEngine::RunAll(bool force, const ChannelList& order) {
  ChannelStore& store = services_.store;
  const ScopedDataConnection connection(services_.connection, u"");
  RefreshTally tally;
  try {
    RefreshInOrder(ChannelsToRefresh(force, order), tally);
  } catch (const std::exception&) {
    // Only memory can run out here; the run must not stay marked as running.
  }
  services_.stops.refresh = false;
  const bool refreshedAny = tally.refreshed + tally.failed + tally.stopped > 0;
  if (refreshedAny && store.IsStoreUpdateDue()) store.StampUpdateDate();
  return tally;
}

void RefreshEngine::RefreshInOrder(const ChannelList& channels, RefreshTally& tally) {
  FetchAhead ahead(FetchAheadJobs(channels), services_.fetchAhead, services_.layout,
                   services_.connection);
  for (std::size_t place = 0; place < channels.size() && !services_.stops.refresh; ++place) {
    const ChannelPtr& channel = channels[place];
    if (claims_.Claim(*channel)) Count(tally, RefreshAhead(ahead, place, channel));
    ahead.Pass(place);
  }
}

// The channel's pictures and logo share the download threads with the next feeds; the logo is
// fetched beside the next channels. The channel stays claimed until its logo is in, so that no
// other refresh writes the same file meanwhile; its refresh is reported done at once.
RefreshOutcome RefreshEngine::RefreshAhead(FetchAhead& ahead, std::size_t place,
                                           const ChannelPtr& channel) {
  ChannelRefresh refresh(services_, channel);
  const RefreshOutcome outcome =
      refresh.Run({[&ahead, place] { return ahead.Take(place); },
                   [&ahead](std::u16string_view url, std::function<void()> transfer) {
                     ahead.RunLater(url, std::move(transfer));
                   }});
  std::optional<LogoFetch> logo = refresh.TakeLogo();
  if (!logo) {
    Finish(channel, outcome, {});
    return outcome;
  }
  services_.observer.RefreshDone(channel, outcome, {});
  // Copied first: the transfer below takes the logo.
  const std::u16string url = logo->url;
  ahead.RunLater(url, [this, channel, outcome, logo = std::move(*logo)] {
    FetchLogo(logo, services_.layout, services_.connection);
    Report(channel, outcome, claims_.Release(*channel));
  });
  return outcome;
}

std::vector<std::optional<FeedFetchJob>> RefreshEngine::FetchAheadJobs(
    const ChannelList& channels) const {
  std::vector<std::optional<FeedFetchJob>> jobs;
  for (const ChannelPtr& channel : channels) {
    // A channel that a single refresh holds now is left to it: what was fetched ahead for it
    // would most likely be thrown away.
    if (claims_.IsClaimed(*channel)) {
      jobs.emplace_back();
      continue;
    }
    const auto lock = channel->LockItems();
    jobs.push_back(FeedFetchJobOf(*channel, kFetchAheadSuffix,
                                  TransferOptions(services_, CredentialsOf(*channel)),
                                  services_.layout));
  }
  return jobs;
}

// Whether a channel is due changes only when it is refreshed, so the question is settled for
// the whole run at its start, before any feed is fetched ahead.
ChannelList RefreshEngine::ChannelsToRefresh(bool force, const ChannelList& order) const {
  ChannelList channels;
  for (const ChannelPtr& channel : order) {
    const auto lock = channel->LockItems();
    if (force || services_.store.IsChannelDue(*channel)) channels.push_back(channel);
  }
  return channels;
}

RefreshCompletion RefreshEngine::RunningUntil(RefreshCompletion completion) {
  *singleRunning_ = true;
  return [running = singleRunning_, &stops = services_.stops,
          completion = std::move(completion)](const ChannelPtr& channel) {
    if (completion) completion(channel);
    *running = false;
    stops.refresh = false;
  };
}

void RefreshEngine::RefreshClaimed(const ChannelPtr& channel, RefreshCompletion completion) {
  const RefreshOutcome outcome = ChannelRefresh(services_, channel).Run();
  Finish(channel, outcome, std::move(completion));
}

void RefreshEngine::Finish(const ChannelPtr& channel, RefreshOutcome outcome,
                           RefreshCompletion completion) {
  std::vector<RefreshCompletion> completions = claims_.Release(*channel);
  completions.insert(completions.begin(), std::move(completion));
  Report(channel, outcome, std::move(completions));
}

void RefreshEngine::Report(const ChannelPtr& channel, RefreshOutcome outcome,
                           std::vector<RefreshCompletion> completions) const {
  for (RefreshCompletion& completion : completions) {
    services_.observer.RefreshDone(channel, outcome, std::move(completion));
  }
}

}  // namespace tw
