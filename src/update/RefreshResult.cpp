/*
 * Turns the value a refresh brought back into changes on the stored channel, and sums up how
 * refreshes ended. ApplyRefreshResult finds the channel by its ID and lets TakeEnd branch on the
 * result's end; the helpers below it move texts and items out of the result, so it can be applied
 * only once. These functions take no lock, so they rely on being called from the thread that owns
 * the store.
 */
#include "RefreshResult.h"

#include <utility>

#include "ChannelTitle.h"
#include "ReadStateCarryOver.h"

namespace tw {

namespace {

// The status of a channel that no refresh is working on: what its last refresh left.
ChannelStatus RestingStatus(const Channel& channel) {
  return channel.hasErrors ? ChannelStatus::Failed : ChannelStatus::Idle;
}

// A channel that failed is due again only once its back-off has passed; a success forgets it.
void TakeBackOff(Channel& channel, std::int32_t failuresInRow, const TimeStamp& retryTime,
                 const TimeStamp& serverRetryTime) {
  channel.failuresInRow = failuresInRow;
  channel.retryTime = retryTime;
  channel.serverRetryTime = serverRetryTime;
}

// Shared by fresh and unchanged feeds. A result without an error text leaves the channel's old
// text in place, though hasErrors is cleared.
void TakeSuccess(Channel& channel, RefreshResult& result) {
  channel.status = ChannelStatus::Idle;
  channel.hasErrors = false;
  if (result.errorText) channel.errorText = std::move(result.errorText);
  TakeBackOff(channel, 0, {}, {});
  channel.updateTime = result.updateTime;
}

void TakeFreshItems(Channel& channel, RefreshResult& result) {
  // Must come before AdoptFeed: it needs the channel's old items, and result.items is moved away
  // there.
  const bool carried = CarryOverReadState(channel.Items(), result.items);
  channel.AdoptFeed(result.feedKind, std::move(result.items), std::move(result.image),
                    std::move(result.encoding));
  channel.feedTitle = std::move(result.feedTitle);
  TakeFeedTitle(channel);
  TakeSuccess(channel, result);
  channel.offlineFailures = std::move(result.offlineFailures);
  // What the stored feed does not know yet goes into it at the next save.
  if (carried || result.itemsChanged) channel.itemsChanged = true;
}

void TakeEnd(Channel& channel, RefreshResult& result) {
  switch (result.end) {
    case RefreshEnd::Refreshed:
      TakeFreshItems(channel, result);
      break;
    case RefreshEnd::Unchanged:
      TakeSuccess(channel, result);
      break;
    case RefreshEnd::DownloadFailed:
    case RefreshEnd::ParseFailed:
    case RefreshEnd::PasswordUnreadable:
      channel.status = ChannelStatus::Failed;
      channel.hasErrors = true;
      channel.errorText = std::move(result.errorText);
      TakeBackOff(channel, result.failuresInRow, result.retryTime, result.serverRetryTime);
      break;
    case RefreshEnd::LogoFailed:
      // Status, hasErrors and the back-off stay untouched, so a missing logo does not turn a
      // refreshed channel into a failed one.
      channel.errorText = std::move(result.errorText);
      // The logo came after the rest of the refresh, whose failures the channel holds already.
      for (std::u16string& failure : result.offlineFailures) {
        channel.offlineFailures.push_back(std::move(failure));
      }
      break;
    case RefreshEnd::Stopped:
      channel.status = RestingStatus(channel);
      break;
    case RefreshEnd::Untouched:
      // Unlike a stop, this resets only a channel still marked as updating; any other status
      // stays.
      if (channel.status == ChannelStatus::Updating) channel.status = RestingStatus(channel);
      break;
  }
}

}  // namespace

RefreshOutcome OutcomeOf(RefreshEnd end) {
  switch (end) {
    case RefreshEnd::Refreshed:
    case RefreshEnd::Unchanged:
    case RefreshEnd::LogoFailed:
      return RefreshOutcome::Refreshed;
    case RefreshEnd::Stopped:
      return RefreshOutcome::Stopped;
    case RefreshEnd::Untouched:
    case RefreshEnd::DownloadFailed:
    case RefreshEnd::ParseFailed:
    case RefreshEnd::PasswordUnreadable:
      break;
  }
  return RefreshOutcome::Failed;
}

ChannelPtr ApplyRefreshResult(ChannelStore& store, RefreshResult result) {
  ChannelPtr channel = store.FindChannel(result.channelId);
  if (!channel) return nullptr;
  // A name the channel already has wins. This comes before the end is looked at, so a failed
  // download can name the feed too.
  if (!channel->storedFeedName && result.storedFeedName) {
    channel->storedFeedName = std::move(result.storedFeedName);
  }
  TakeEnd(*channel, result);
  return channel;
}

void StampAfterRefreshAll(ChannelStore& store, const RefreshTally& tally) {
  // Failures and stops count as well: 0 refreshed, 2 failed and 0 stopped give 2, so a due store
  // is stamped; an empty tally stamps nothing.
  const bool refreshedAny = tally.refreshed + tally.failed + tally.stopped > 0;
  if (refreshedAny && store.IsStoreUpdateDue()) store.StampUpdateDate();
}

}  // namespace tw
