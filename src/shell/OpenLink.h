#pragma once

// Links that leave the program. Pages mark some of their links with a "tw_" prefix, which is
// dropped; of what remains only web and mail addresses are handed to the desktop, so that a feed
// can never make the program open a local file or run anything.

#include <QString>
#include <QUrl>
#include <optional>

namespace tw {

class UrlOpener;

// The address to hand over: http, https (with a host) or mailto; none for anything else.
std::optional<QUrl> LinkTarget(const QString& address);

// False when the address is refused or the desktop could not open it; nothing is reported.
bool OpenLink(const QString& address, UrlOpener& opener);

}  // namespace tw
