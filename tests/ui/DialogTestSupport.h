#pragma once

// Driving the store's dialogs as a user does: soft keys clicked by their text, and a dialog that
// runs modally answered from inside its own event loop.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "FullScreenDialog.h"
#include "SoftKeyBar.h"

namespace tw::test {

// False when the dialog has no soft key of that text.
inline bool ClickSoftKey(FullScreenDialog& dialog, const QString& text) {
  if (!dialog.SoftKeysBar()) return false;
  for (QPushButton* key : dialog.SoftKeysBar()->findChildren<QPushButton*>()) {
    if (key->text() == text) {
      QTest::mouseClick(key, Qt::LeftButton);
      return true;
    }
  }
  return false;
}

// Runs `act` on the dialog of that class once it runs modally; `seen` tells whether it did.
template <typename Dialog>
void WhenModal(std::function<void(Dialog&)> act, bool& seen) {
  seen = false;
  QTimer::singleShot(0, [act, &seen] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      seen = true;
      act(*dialog);
    } else if (QWidget* other = QApplication::activeModalWidget()) {
      // Some other dialog came up; closing it keeps the test from waiting for ever.
      other->close();
    }
  });
}

}  // namespace tw::test
