/*
 * Looks up the fixed caption and, for ShowString, the text in the string table, and leaves showing
 * the box to Ask, which a derived class supplies.
 */
#include "MessageBoxes.h"

#include "Resources.h"

namespace tw {

MessageAnswer MessageBoxes::Show(QWidget* owner, const QString& text, MessageIcon icon,
                                 MessageButtons buttons) {
  return Ask(owner, QString::fromStdU16String(ResourceString(StringId::MessageCaption)), text, icon,
             buttons);
}

MessageAnswer MessageBoxes::ShowString(QWidget* owner, StringId text, MessageIcon icon,
                                       MessageButtons buttons) {
  return Show(owner, QString::fromStdU16String(ResourceString(text)), icon, buttons);
}

}  // namespace tw
