/*
 * Adds the fixed caption, read from the string table at each call, to every message and passes it
 * on to Ask. ShowString resolves its text first and then goes through Show.
 */
#include "MessageBoxes.h"

#include "Resources.h"

namespace tw {

namespace {

constexpr int kCaptionString = 40005;

}  // namespace

MessageAnswer MessageBoxes::Show(QWidget* owner, const QString& text, MessageIcon icon,
                                 MessageButtons buttons) {
  return Ask(owner, QString::fromStdU16String(ResourceString(kCaptionString)), text, icon, buttons);
}

MessageAnswer MessageBoxes::ShowString(QWidget* owner, int textId, MessageIcon icon,
                                       MessageButtons buttons) {
  return Show(owner, QString::fromStdU16String(ResourceString(textId)), icon, buttons);
}

}  // namespace tw
