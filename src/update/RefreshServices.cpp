/*
 * Builds a transfer's options from the shared services and a channel's credentials.
 */
#include "RefreshServices.h"

namespace tw {

DownloadOptions TransferOptions(const RefreshServices& services, const Credentials& credentials) {
  DownloadOptions options;
  options.settings = services.settings;
  options.credentials = credentials;
  const ChannelStore& store = services.store;
  // Reads both flags at each call, so a stop set mid-transfer still counts.
  options.stopRequested = [&store] { return store.StopRefresh || store.StopPodcast; };
  return options;
}

Credentials CredentialsOf(const Channel& channel) {
  return {channel.userName.value_or(u""), channel.password.value_or(u"")};
}

}  // namespace tw
