/*
 * Passes the address to Qt and returns its answer unchanged.
 */
#include "DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace tw {

bool DesktopUrlOpener::Open(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace tw
