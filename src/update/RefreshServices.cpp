/*
 * Puts together the options a transfer starts with and the credentials that go into them.
 */
#include "RefreshServices.h"

#include <utility>

namespace tw {

DownloadOptions TransferOptions(const DownloadSettings& settings, const TransferStops& stops,
                                std::optional<Credentials> credentials) {
  DownloadOptions options;
  options.settings = settings;
  options.credentials = std::move(credentials);
  // Holds a reference to the stops, so a stop set in mid-transfer is seen; the stops must outlive
  // the options and their copies.
  options.stopRequested = [&stops] { return stops.Any(); };
  return options;
}

DownloadOptions TransferOptions(const RefreshServices& services, const Credentials& credentials) {
  return TransferOptions(services.settings, services.stops, credentials);
}

Credentials CredentialsOf(const RefreshSnapshot& channel) {
  return {channel.userName.value_or(u""), channel.password.value_or(u"")};
}

}  // namespace tw
