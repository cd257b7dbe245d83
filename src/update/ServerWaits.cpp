/*
 * Turns Retry-After texts into times and keeps the latest one for each server, so that channels on
 * one server share its wait. The constructor fills the map from the times saved with the channels,
 * Wait adds to it during a refresh, and Until answers from it. An invalid time stands for no wait
 * throughout.
 */
#include "ServerWaits.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "WebAddress.h"

namespace tw {

namespace {

TimeStamp Now() {
  TimeStamp now;
  now.Set(TimeStamp::NowUtc());
  return now;
}

// An invalid time is never later, and a valid one is later than an invalid one; equal times are
// not later.
bool IsLater(const TimeStamp& time, const TimeStamp& than) {
  return time.IsValid() && (!than.IsValid() || time.AsFileTime() > than.AsFileTime());
}

std::optional<std::int64_t> DelaySeconds(std::string_view text) {
  std::int64_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be a number: "120" gives 120, while "120 s", a negative or an overflowing
  // number gives none and is then tried as a date.
  if (error != std::errc() || end != text.data() + text.size() || seconds < 0) return std::nullopt;
  return seconds;
}

}  // namespace

TimeStamp RetryAfterTime(std::string_view retryAfter) {
  const std::size_t first = retryAfter.find_first_not_of(" \t");
  const std::size_t last = retryAfter.find_last_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::string_view text = retryAfter.substr(first, last - first + 1);
  TimeStamp until;
  if (const std::optional<std::int64_t> seconds = DelaySeconds(text)) {
    SystemTime time = TimeStamp::NowUtc();
    // If the sum fails, the time stays unset and no wait results.
    if (TimeStamp::AddSeconds(time, *seconds)) until.Set(time);
  } else {
    until.Parse(text);
  }
  return IsLater(until, Now()) ? until : TimeStamp();
}

ServerWaits::ServerWaits(const ChannelStore& store) {
  const TimeStamp now = Now();
  for (const auto& category : store.categories) {
    for (const ChannelPtr& channel : category->Channels()) {
      if (channel->xmlUrl && IsLater(channel->serverRetryTime, now)) {
        Wait(*channel->xmlUrl, channel->serverRetryTime);
      }
    }
  }
}

void ServerWaits::Wait(std::u16string_view url, const TimeStamp& until) {
  if (!until.IsValid()) return;
  const std::lock_guard lock(mutex_);
  // A server not met before gets an invalid entry here, which the first valid time replaces.
  TimeStamp& kept = until_[ServerOf(url)];
  if (IsLater(until, kept)) kept = until;
}

TimeStamp ServerWaits::Until(std::u16string_view url) const {
  const std::lock_guard lock(mutex_);
  const auto found = until_.find(ServerOf(url));
  // Entries are not removed when their time passes, so each question compares with the clock
  // again.
  if (found == until_.end() || !IsLater(found->second, Now())) return {};
  return found->second;
}

bool IsChannelDueNow(const ChannelStore& store, const Channel& channel, const ServerWaits& waits) {
  if (!store.IsChannelDue(channel)) return false;
  return !channel.xmlUrl || !waits.Until(*channel.xmlUrl).IsValid();
}

}  // namespace tw
