#pragma once

// A modal dialog as the phone shows it: over the whole screen (here: over its owner's window),
// with the soft keys of its bar at the bottom or, on a Pocket PC without soft keys, a Done button
// at the top. The soft key of command 1 (Done, OK) accepts the dialog and command 2 (Cancel)
// rejects it; a subclass that has something to store or ask does it in accept().

#include <QDialog>

#include "Platform.h"

class QVBoxLayout;

namespace tw {

class SoftKeyBar;

class FullScreenDialog : public QDialog {
  Q_OBJECT

public:
  enum class SoftKeys {
    // On a Smartphone and on the desktop; other Pocket PCs get the Done button instead.
    WherePhoneHasThem,
    Always,
  };
  enum class BackKey {
    ClosesDialog,
    // On a Smartphone the Back key deletes the character before the cursor of the focused edit
    // box, as it does everywhere else on the phone, rather than cancelling what was typed.
    ErasesInFocusedControl,
  };

  FullScreenDialog(const QString& caption, int softKeyBar, SoftKeys softKeys, BackKey backKey,
                   const Platform& platform, QWidget* owner);

  // None where the dialog has the Done button instead.
  SoftKeyBar* SoftKeysBar() const { return softKeys_; }

protected:
  // The dialog's content, above the soft keys.
  void SetBody(QWidget* body);
  void keyPressEvent(QKeyEvent* event) override;

private:
  void RunCommand(int command);
  void AddDoneButton();

  const Platform platform_;
  const BackKey backKey_;
  QVBoxLayout* layout_;
  SoftKeyBar* softKeys_ = nullptr;
};

}  // namespace tw
