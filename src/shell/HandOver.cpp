/*
 * Tries the opener first and touches the window only afterwards, so a failure leaves the window up
 * under its warning and a success minimises it unless the platform is a desktop.
 */
#include "HandOver.h"

#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Platform.h"
#include "Resources.h"
#include "UrlOpener.h"

namespace tw {

bool HandOver(const QUrl& target, const QString& shown, UrlOpener& opener,
              const ScreenCommandContext& context) {
  if (!opener.Open(target)) {
    context.messages.Show(&context.window,
                          QString::fromStdU16String(
                              ResourceString(StringId::NoProgramToOpen, shown.toStdU16String())),
                          MessageIcon::Warning);
    return false;
  }
  if (context.platform.PlatformKind != PlatformKind::Desktop) context.window.HideApp();
  return true;
}

}  // namespace tw
