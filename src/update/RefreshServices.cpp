#include "RefreshServices.h"

namespace tw {

DownloadOptions TransferOptions(const RefreshServices& services, const Credentials& credentials) {
  DownloadOptions options;
  options.settings = services.settings;
  options.credentials = credentials;
  const TransferStops& stops = services.stops;
  options.stopRequested = [&stops] { return stops.Any(); };
  return options;
}

Credentials CredentialsOf(const Channel& channel) {
  return {channel.userName.value_or(u""), channel.password.value_or(u"")};
}

}  // namespace tw
