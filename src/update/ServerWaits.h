#pragma once

// Servers that asked to be left alone: a 429 or 503 answer with a Retry-After names the time
// before which its server (host and port) is not to be asked again, by any channel. The time is
// kept with the channel that was told (Channel::serverRetryTime), so that it survives a restart;
// the due tests and a refresh of all channels gather them per server.

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "Channel.h"
#include "ChannelStore.h"
#include "TimeStamp.h"

namespace tw {

// The time a Retry-After names, in seconds from now or as a date; invalid when it names none or
// one already past.
TimeStamp RetryAfterTime(std::string_view retryAfter);

// Thread-safe: the download threads of a refresh of all channels ask and tell it.
class ServerWaits {
public:
  ServerWaits() = default;
  // The servers of the store's channels that are still to be left alone.
  explicit ServerWaits(const ChannelStore& store);
  ServerWaits(const ServerWaits&) = delete;
  ServerWaits& operator=(const ServerWaits&) = delete;

  // A later time than the one kept wins.
  void Wait(std::u16string_view url, const TimeStamp& until);
  // Until when the server of the address is to be left alone; invalid when it may be asked now.
  TimeStamp Until(std::u16string_view url) const;

private:
  mutable std::mutex mutex_;
  std::map<std::u16string, TimeStamp> until_;
};

// Due by its interval and back-off (ChannelStore::IsChannelDue), and its server may be asked.
bool IsChannelDueNow(const ChannelStore& store, const Channel& channel, const ServerWaits& waits);

}  // namespace tw
