/*
 * Gives a line edit its own clipboard menu by filtering the box's events. A right press, the menu
 * key or a held touch leads to Open, which enables the items for the box's present state and pops
 * the menu up; a chosen item brings its command to Run, which acts on the box. Mouse events are
 * watched but passed on, so the box still places its cursor and selects text.
 */
#include "EditMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QStyleHints>

#include "CommandIds.h"
#include "Resources.h"

namespace tw {

namespace {

struct MenuEntry {
  int command;
  StringId text;
  bool separatorBefore = false;
};

// In menu order. A new command also needs a case in IsEnabled, which greys unknown ones, and in
// Run.
constexpr MenuEntry kEntries[] = {
    {kEditCommandCut, StringId::EditCut},
    {kEditCommandCopy, StringId::EditCopy},
    {kEditCommandPaste, StringId::EditPaste},
    {kEditCommandClear, StringId::EditClear},
    {kEditCommandSelectAll, StringId::EditSelectAll, true},
};

bool ClipboardHoldsText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

// Mouse events that Qt makes from touches still name the touch screen as their device, which tells
// a finger from a mouse.
bool FromTouchScreen(const QMouseEvent& event) {
  const QPointingDevice* device = event.pointingDevice();
  return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

}  // namespace

void InstallEditMenu(QLineEdit& edit) {
  // The constructor makes each EditMenu a direct child of its box, so this search finds an earlier
  // one; a second filter would open a second menu.
  if (edit.findChild<EditMenu*>(QString(), Qt::FindDirectChildrenOnly)) return;
  new EditMenu(edit);
}

void AttachEditMenus(QWidget& parent) {
  // Reaches nested boxes too, but only those that exist now; boxes added later need another call.
  for (QLineEdit* edit : parent.findChildren<QLineEdit*>()) InstallEditMenu(*edit);
}

EditMenu::EditMenu(QLineEdit& edit) : QObject(&edit), edit_(edit) {
  edit_.installEventFilter(this);
  hold_.setSingleShot(true);
  hold_.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
  connect(&hold_, &QTimer::timeout, this, [this] { Open(holdPosition_); });
}

// Built at the first opening and then reused; the edit box owns it.
QMenu& EditMenu::Menu() {
  if (menu_) return *menu_;
  menu_ = new QMenu(&edit_);
  for (const MenuEntry& entry : kEntries) {
    if (entry.separatorBefore) menu_->addSeparator();
    QAction* action = menu_->addAction(QString::fromStdU16String(ResourceString(entry.text)));
    action->setData(entry.command);
    connect(action, &QAction::triggered, this, [this, command = entry.command] { Run(command); });
  }
  return *menu_;
}

void EditMenu::Open(const QPoint& position) {
  // A menu opened another way must not be followed by a second one when the hold time runs out.
  hold_.stop();
  QMenu& menu = Menu();
  // Selection, text and clipboard may have changed since the last opening. This must come before
  // popup, which returns at once.
  UpdateEnabled();
  menu.popup(edit_.mapToGlobal(position));
}

void EditMenu::UpdateEnabled() {
  for (QAction* action : menu_->actions()) {
    if (!action->isSeparator()) action->setEnabled(IsEnabled(action->data().toInt()));
  }
}

// A box that hides its characters keeps them off the clipboard, and a read-only box keeps its text.
bool EditMenu::IsEnabled(int command) const {
  // In a password box with selected text, Cut and Copy are greyed while Clear stays enabled, as it
  // puts nothing on the clipboard.
  const bool selection = edit_.hasSelectedText();
  const bool visible = edit_.echoMode() == QLineEdit::Normal;
  const bool writable = !edit_.isReadOnly();
  switch (command) {
    case kEditCommandCut:
      return selection && visible && writable;
    case kEditCommandCopy:
      return selection && visible;
    case kEditCommandPaste:
      return writable && ClipboardHoldsText();
    case kEditCommandClear:
      return selection && writable;
    case kEditCommandSelectAll:
      return !edit_.text().isEmpty();
    default:
      return false;
  }
}

void EditMenu::Run(int command) {
  // The menu does not block, so the state may have changed since its items were enabled.
  if (!IsEnabled(command)) return;
  switch (command) {
    case kEditCommandCut:
      // Copy reads the selection that Clear deletes, so it has to come first.
      Copy();
      Clear();
      break;
    case kEditCommandCopy:
      Copy();
      break;
    case kEditCommandPaste:
      Paste();
      break;
    case kEditCommandClear:
      Clear();
      break;
    case kEditCommandSelectAll:
      SelectAll();
      break;
    default:
      break;
  }
}

void EditMenu::Copy() { QGuiApplication::clipboard()->setText(edit_.selectedText()); }

// A one-line box takes the first line: an address copied with its line break would otherwise
// keep an invisible character that no server answers.
void EditMenu::Paste() {
  // Without a line break indexOf gives -1, and left(-1) is the whole text; "abc", a line break and
  // "def" insert just "abc".
  const QString text = QGuiApplication::clipboard()->text();
  edit_.setFocus();
  // Replaces the selection as typing would, so that undo brings it back.
  edit_.insert(text.left(text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")))));
}

void EditMenu::Clear() {
  // Without a selection del() would delete the character after the cursor.
  if (edit_.hasSelectedText()) edit_.del();
}

void EditMenu::SelectAll() {
  edit_.setFocus();
  edit_.selectAll();
}

void EditMenu::StartHold(const QPoint& position) {
  holdPosition_ = position;
  hold_.start();
}

bool EditMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &edit_) return false;
  switch (event->type()) {
    case QEvent::ContextMenu: {
      // Qt's own menu offers more than a phone's edit box does. The right button opened ours
      // already when it went down; the menu key opens it at the text cursor.
      const auto* request = static_cast<QContextMenuEvent*>(event);
      if (request->reason() != QContextMenuEvent::Mouse)
        Open(edit_.inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
      // Accepted for the mouse as well, though nothing opens here then; otherwise Qt's own menu
      // would appear too.
      return true;
    }
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() == Qt::RightButton) Open(press->position().toPoint());
      if (press->button() == Qt::LeftButton && FromTouchScreen(*press)) {
        StartHold(press->position().toPoint());
      }
      return false;
    }
    case QEvent::MouseMove: {
      const auto* move = static_cast<QMouseEvent*>(event);
      // A finger that moves is selecting text, not asking for the menu.
      if (hold_.isActive() && (move->position().toPoint() - holdPosition_).manhattanLength() >
                                  QGuiApplication::styleHints()->startDragDistance()) {
        hold_.stop();
      }
      return false;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
    case QEvent::Hide:
      // A release before the hold time was only a tap, and a box that has lost the focus or is
      // hidden must not open a menu later.
      hold_.stop();
      return false;
    default:
      return false;
  }
}

}  // namespace tw
