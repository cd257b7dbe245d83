#pragma once

// A link or a podcast handed to the program the desktop has for it. On a phone the reader stepped
// aside (HideApp) while the browser or the player showed, and came back when the user returned;
// on the desktop that program opens a window of its own beside the reader, which stays as it is.
// When no program takes it, a message says so.

#include <QString>
#include <QUrl>

#include "ScreenCommandContext.h"

namespace tw {

class UrlOpener;

// False, after the message naming `shown`, when no program opened the target.
bool HandOver(const QUrl& target, const QString& shown, UrlOpener& opener,
              const ScreenCommandContext& context);

}  // namespace tw
