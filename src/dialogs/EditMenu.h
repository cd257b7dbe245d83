#pragma once

// A phone's single-line edit boxes offer no clipboard of their own, so every edit box of the
// program's dialogs gets this menu: Cut, Copy, Paste, Clear and Select All, through the system
// clipboard. It opens on the right button and, on a touch screen, on a press held in place.

#include <QObject>
#include <QPoint>
#include <QTimer>

class QAction;
class QLineEdit;
class QMenu;
class QWidget;

namespace tw {

// Gives the edit box the menu in place of Qt's own; installing it twice changes nothing. The menu
// lives as long as the edit box.
void InstallEditMenu(QLineEdit& edit);
// Installs the menu on every single-line edit box inside the widget.
void AttachEditMenus(QWidget& parent);

// The menu of one edit box, a child of the box that watches its mouse and menu events.
class EditMenu : public QObject {
  Q_OBJECT

public:
  explicit EditMenu(QLineEdit& edit);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Opens the menu at a point of the edit box, its items enabled for the box's state now.
  void Open(const QPoint& position);
  // A command whose item is greyed does nothing.
  void Run(int command);
  QMenu& Menu();
  void UpdateEnabled();
  bool IsEnabled(int command) const;
  void Copy();
  void Paste();
  void Clear();
  void SelectAll();
  void StartHold(const QPoint& position);

  QLineEdit& edit_;
  QMenu* menu_ = nullptr;
  QTimer hold_;
  QPoint holdPosition_;
};

}  // namespace tw
