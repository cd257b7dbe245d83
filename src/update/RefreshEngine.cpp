#include "RefreshEngine.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "FailureText.h"
#include "ScopedDataConnection.h"
#include "StorePersistence.h"
#include "TransferFailures.h"

namespace tw {

namespace {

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

void Count(RefreshTally& tally, RefreshOutcome outcome, bool lackedRoom) {
  tally.lackedRoom = tally.lackedRoom || lackedRoom;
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

// A logo fetched beside the next channels' feeds ends after its channel's result was told, on a
// download thread; its failure waits here for the run's own thread, which alone tells the
// observer.
class RefreshEngine::LateLogos {
public:
  struct Failure {
    std::int32_t channelId;
    std::u16string errorText;
    // As the channel's offline failures say it.
    std::u16string reason;
    bool lackedRoom;
  };

  void Add(Failure failure) {
    const std::lock_guard lock(mutex_);
    failures_.push_back(std::move(failure));
  }
  std::vector<Failure> Take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
  }

private:
  std::mutex mutex_;
  std::vector<Failure> failures_;
};

bool TimerTickStartsRefresh(const ChannelStore& store, bool refreshRunning) {
  if (!store.autoUpdate || refreshRunning) return false;
  const ServerWaits waits(store);
  const ChannelList all = StoreChannels(store);
  return std::any_of(all.begin(), all.end(), [&](const ChannelPtr& channel) {
    return IsChannelDueNow(store, *channel, waits);
  });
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
  if (!claims_.Claim(channel->ID, completion)) return false;
  const auto snapshot =
      std::make_shared<const RefreshSnapshot>(TakeRefreshSnapshot(services_.store, *channel));
  if (!onWorker) {
    RefreshClaimed(*snapshot, std::move(completion));
    return true;
  }
  if (workers_.Start([this, snapshot, completion] { RefreshClaimed(*snapshot, completion); })) {
    return true;
  }
  // Whoever waits for the completion (a wait cursor, the running state) must not wait forever.
  Finish(channel->ID, RefreshOutcome::Failed, std::move(completion));
  return false;
}

bool RefreshEngine::RefreshAll(bool force, const ChannelList& listed) {
  if (allRunning_.exchange(true)) return false;
  const std::shared_ptr<const Run> run = BeginAll(force, listed);
  const bool started = workers_.Start([this, run] {
    RunAll(*run);
    allRunning_ = false;
  });
  if (!started) allRunning_ = false;
  return started;
}

std::optional<RefreshTally> RefreshEngine::RefreshAllNow(bool force, const ChannelList& listed) {
  if (allRunning_.exchange(true)) return std::nullopt;
  const RefreshTally tally = RunAll(*BeginAll(force, listed));
  allRunning_ = false;
  return tally;
}

bool RefreshEngine::ChannelLeft(std::int32_t channelId, RefreshCompletion afterRefresh) {
  return claims_.Leave(channelId, afterRefresh);
}

bool RefreshEngine::Running() const { return allRunning_ || *singleRunning_; }

void RefreshEngine::Stop() { services_.stops.refresh = true; }

bool RefreshEngine::StopAsked() const { return services_.stops.refresh; }

bool RefreshEngine::Busy() const { return allRunning_ || claims_.AnyClaimed(); }

bool RefreshEngine::IsRefreshing(std::int32_t channelId) const {
  return claims_.IsClaimed(channelId);
}

void RefreshEngine::Wait() { workers_.JoinAll(); }

bool RefreshEngine::BeginWrite(std::int32_t channelId) { return claims_.BeginWrite(channelId); }

void RefreshEngine::EndWrite(std::int32_t channelId) { claims_.EndWrite(channelId); }

void RefreshEngine::AwaitWrite(std::int32_t channelId) const { claims_.AwaitWrite(channelId); }

std::optional<bool> RefreshEngine::WhileNotRefreshing(std::int32_t channelId,
                                                      const std::function<bool()>& write) {
  if (!BeginWrite(channelId)) return std::nullopt;
  struct EndOfWrite {
    RefreshEngine& engine;
    std::int32_t id;
    ~EndOfWrite() { engine.EndWrite(id); }
  } const end{*this, channelId};
  return write();
}

// The store is saved and looked at here, in the caller's thread, and the worker only sees the
// snapshots. Whether a channel is due changes only when it is refreshed, so the question is
// settled for the whole run at its start, before any feed is fetched ahead.
std::shared_ptr<const RefreshEngine::Run> RefreshEngine::BeginAll(bool force,
                                                                  const ChannelList& listed) {
  ChannelStore& store = services_.store;
  // A single refresh may be writing some channel's stored feed right now.
  SaveAll(store, services_.layout, services_.passwords,
          std::bind_front(&RefreshEngine::WhileNotRefreshing, this));
  services_.stops.refresh = false;
  claims_.ForgetLeft();
  auto run = std::make_shared<Run>();
  if (!force) run->waits = std::make_unique<ServerWaits>(store);
  for (const ChannelPtr& channel : RefreshOrder(listed, StoreChannels(store))) {
    if (!force && !IsChannelDueNow(store, *channel, *run->waits)) continue;
    run->channels.push_back(TakeRefreshSnapshot(store, *channel));
    run->fetchAhead.push_back(FetchAheadJob(run->channels.back(), *run->waits));
  }
  return run;
}

RefreshTally RefreshEngine::RunAll(const Run& run) {
  const ScopedDataConnection connection(services_.connection, u"");
  RefreshTally tally;
  try {
    RefreshInOrder(run, tally);
  } catch (const std::exception&) {
    // Only memory can run out here; the run must not stay marked as running.
  }
  services_.stops.refresh = false;
  services_.observer.RefreshAllDone(tally);
  return tally;
}

void RefreshEngine::RefreshInOrder(const Run& run, RefreshTally& tally) {
  LateLogos logos;
  {
    FetchAhead ahead(run.fetchAhead, services_.fetchAhead, services_.layout, services_.connection);
    for (std::size_t place = 0; place < run.channels.size() && !services_.stops.refresh; ++place) {
      if (claims_.ClaimUnlessLeft(run.channels[place].channelId)) {
        RefreshAhead(ahead, place, run, logos, tally);
      }
      ahead.Pass(place);
      TellLateLogos(logos, tally);
    }
  }
  // The last logos are in once the download threads have gone.
  TellLateLogos(logos, tally);
}

// The channel's pictures and logo share the download threads with the next feeds; the logo is
// fetched beside the next channels. The channel stays claimed until its logo is in, so that no
// other refresh writes the same file meanwhile; its refresh is reported done at once.
void RefreshEngine::RefreshAhead(FetchAhead& ahead, std::size_t place, const Run& run,
                                 LateLogos& logos, RefreshTally& tally) {
  const RefreshSnapshot& snapshot = run.channels[place];
  const std::int32_t id = snapshot.channelId;
  claims_.AwaitWrite(id);
  ChannelRefresh refresh(services_, snapshot);
  RefreshResult result =
      refresh.Run({[&ahead, place] { return ahead.Take(place); },
                   [&ahead](std::u16string_view url, std::function<void()> transfer) {
                     ahead.RunLater(url, std::move(transfer));
                   },
                   run.waits.get()});
  result.ofRefreshAll = true;
  std::optional<LogoFetch> logo = refresh.TakeLogo();
  const bool lackedRoom = result.lackedRoom;
  const RefreshOutcome outcome = Deliver(std::move(result));
  Count(tally, outcome, lackedRoom);
  if (!logo) {
    Finish(id, outcome, {});
    return;
  }
  services_.observer.RefreshDone(id, outcome, {});
  // Copied first: the transfer below takes the logo.
  const std::u16string url = logo->url;
  ahead.RunLater(url, [this, id, outcome, &logos, logo = std::move(*logo)] {
    const int code = FetchLogo(logo, services_.layout, services_.connection).errorCode;
    if (OptionalText text = LogoFailureText(code, services_.settings)) {
      logos.Add({id, std::move(*text), FailureText(code, TransferKind::Logo, services_.settings),
                 IsLackOfRoom(code)});
    }
    Report(id, outcome, claims_.Release(id));
  });
}

void RefreshEngine::TellLateLogos(LateLogos& logos, RefreshTally& tally) const {
  for (LateLogos::Failure& failure : logos.Take()) {
    RefreshResult result;
    result.channelId = failure.channelId;
    result.end = RefreshEnd::LogoFailed;
    result.errorText = std::move(failure.errorText);
    result.offlineFailures = {std::move(failure.reason)};
    services_.observer.RefreshResultReady(std::move(result));
    tally.lackedRoom = tally.lackedRoom || failure.lackedRoom;
  }
}

// A channel that a single refresh holds now is left to it: what was fetched ahead for it would
// most likely be thrown away.
std::optional<FeedFetchJob> RefreshEngine::FetchAheadJob(const RefreshSnapshot& snapshot,
                                                         ServerWaits& waits) const {
  if (claims_.IsClaimed(snapshot.channelId)) return std::nullopt;
  return FeedFetchJobOf(snapshot, kFetchAheadSuffix,
                        TransferOptions(services_, CredentialsOf(snapshot)), services_.layout,
                        &waits);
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

void RefreshEngine::RefreshClaimed(const RefreshSnapshot& snapshot, RefreshCompletion completion) {
  claims_.AwaitWrite(snapshot.channelId);
  const RefreshOutcome outcome = Deliver(ChannelRefresh(services_, snapshot).Run());
  Finish(snapshot.channelId, outcome, std::move(completion));
}

RefreshOutcome RefreshEngine::Deliver(RefreshResult result) const {
  const std::int32_t id = result.channelId;
  const RefreshOutcome outcome = OutcomeOf(result.end);
  services_.observer.RefreshResultReady(std::move(result));
  services_.observer.EndProgress(id);
  return outcome;
}

void RefreshEngine::Finish(std::int32_t channelId, RefreshOutcome outcome,
                           RefreshCompletion completion) {
  std::vector<RefreshCompletion> completions = claims_.Release(channelId);
  completions.insert(completions.begin(), std::move(completion));
  Report(channelId, outcome, std::move(completions));
}

void RefreshEngine::Report(std::int32_t channelId, RefreshOutcome outcome,
                           std::vector<RefreshCompletion> completions) const {
  for (RefreshCompletion& completion : completions) {
    services_.observer.RefreshDone(channelId, outcome, std::move(completion));
  }
}

}  // namespace tw
