#pragma once

// The two soft keys at the bottom of a window. The left key sends its command; the right key sends
// its command too, except while it carries the Menu command, when it opens its popup.

#include <QString>
#include <QWidget>

#include "MenuResources.h"

class QMenu;
class QPushButton;

namespace tw {

class MenuLibrary;

class SoftKeyBar : public QWidget {
  Q_OBJECT

public:
  // The bar `number` for `owner`, with its popup filled from the menu of the same number; none when
  // the program has no such bar.
  static SoftKeyBar* Create(int number, MenuLibrary& menus, QWidget* owner);

  SoftKeyBar(const MenuBarResource& resource, MenuLibrary& menus, QWidget* owner);

  int Number() const { return number_; }
  // 0 for a bar without a right key.
  int LeftCommand() const { return leftCommand_; }
  int RightCommand() const { return rightCommand_; }
  QString LeftText() const;
  QString RightText() const;
  // None for a bar whose right key never opens a popup.
  QMenu* RightPopup() const { return popup_; }

  // As if clicked: the left key sends its command; the right key opens its popup while it carries
  // Menu, and sends its command otherwise.
  void PressLeft();
  void PressRight();

  // The key that carries `command` takes the new command and text; false when neither carries it.
  bool SetButton(int command, int newCommand, const QString& text);

signals:
  void commandChosen(int command);

private:
  QPushButton* AddKey(const SoftKeyButton& button);
  void UpdateRightPopup();

  const int number_;
  QPushButton* left_ = nullptr;
  QPushButton* right_ = nullptr;
  int leftCommand_ = 0;
  int rightCommand_ = 0;
  QMenu* popup_ = nullptr;
};

}  // namespace tw
