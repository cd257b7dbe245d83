#pragma once

// What the refresh engine works with, handed in by whoever builds it (every member outlives the
// engine), and the options of the transfers of a refresh or a podcast download.

#include <optional>

#include "ChannelStore.h"
#include "DataConnection.h"
#include "DownloadOptions.h"
#include "PasswordProtector.h"
#include "RefreshObserver.h"
#include "RefreshSnapshot.h"
#include "StorageLayout.h"
#include "TransferStops.h"

namespace tw {

// How the feeds of a refresh of all channels are fetched ahead of their processing, and with
// them the channels' logos, pictures and stories: the one place that says how many transfers run.
// A server gets as many at once as browsers open to one host over HTTP/1.1.
struct FetchAheadLimits {
  int atOnce = 16;
  int perHost = 6;
  // How many channels beyond the one being processed may be fetched: enough that every server
  // has feeds in reach when neighbours in the order share one, few enough that a stop has little
  // to throw away.
  int ahead = 64;
};

struct RefreshServices {
  ChannelStore& store;
  StorageLayout& layout;
  // For the save at the start of a refresh of all channels.
  PasswordProtector& passwords;
  DataConnection& connection;
  RefreshObserver& observer;
  TransferStops& stops;
  DownloadSettings settings = {};
  FetchAheadLimits fetchAhead = {};
};

// The options of every transfer made for a channel: the settings, the credentials, and a stop
// check that either stop ends.
DownloadOptions TransferOptions(const DownloadSettings& settings, const TransferStops& stops,
                                std::optional<Credentials> credentials);
DownloadOptions TransferOptions(const RefreshServices& services, const Credentials& credentials);

Credentials CredentialsOf(const RefreshSnapshot& channel);

}  // namespace tw
