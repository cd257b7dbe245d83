/*
 * Shows a modal QMessageBox and translates its result into a MessageAnswer. Ask blocks in exec(),
 * which runs its own event loop, so timers and queued calls still arrive while the box is open.
 */
#include "QtMessageBoxes.h"

#include <QMessageBox>

namespace tw {

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer QtMessageBoxes::Ask(QWidget* owner, const QString& caption, const QString& text,
                                  MessageIcon icon, MessageButtons buttons) {
  const bool yesNo = buttons == MessageButtons::YesNo;
  QMessageBox box(BoxIcon(icon), caption, text,
                  yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
  if (yesNo) {
    // Pressing Enter at once answers No, so Yes takes a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
  }
  const int answer = box.exec();
  // With a single button, any way of closing the box counts as Ok.
  if (!yesNo) return MessageAnswer::Ok;
  return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace tw
