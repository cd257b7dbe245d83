#pragma once

// Driving modal dialogs from a test: the dialog's own event loop runs the steps once it shows,
// and whatever is still open afterwards is cancelled, so that a failed check cannot leave the
// test waiting for a dialog nobody closes.

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "CommandIds.h"
#include "SoftKeyBar.h"
#include "WizardFrame.h"

namespace tw::test {

// Runs `steps` on the first modal dialog of that type that shows while `open` runs.
template <class Dialog, class Open>
void WhenModal(const std::function<void(Dialog&)>& steps, Open open) {
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll.stop();
    steps(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  poll.start();
  open();
}

// Runs `open`, cancelling the add-channel wizard that it brings up.
template <class Open>
void CancelWizardOf(Open open) {
  WhenModal<WizardFrame>([](WizardFrame& frame) { frame.RunCommand(kWizardCancel); }, open);
}

// Clicks the soft key or button with that text; false when there is none to click.
inline bool Press(QWidget& within, const QString& text) {
  for (QAbstractButton* button : within.findChildren<QAbstractButton*>()) {
    if (button->text() == text && button->isVisible() && button->isEnabled()) {
      QTest::mouseClick(button, Qt::LeftButton);
      return true;
    }
  }
  return false;
}

// Where the frame has buttons rather than soft keys, the button of the same command.
inline bool PressSoftKey(WizardFrame& frame, const QString& text) {
  if (frame.SoftKeys()) return Press(*frame.SoftKeys(), text);
  return Press(frame, text == QStringLiteral("Next") ? QStringLiteral("Next >") : text);
}

// Where the check box of a tree node is drawn, as the tree's style places it.
inline QPoint CheckBoxCentre(QTreeWidget& tree, QTreeWidgetItem& node) {
  QStyleOptionViewItem option;
  option.initFrom(tree.viewport());
  option.rect = tree.visualItemRect(&node);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                    QStyleOptionViewItem::HasDecoration;
  option.decorationSize = tree.iconSize();
  option.text = node.text(0);
  option.icon = node.icon(0);
  return tree.style()
      ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree)
      .center();
}

inline void ClickCheckBox(QTreeWidget& tree, QTreeWidgetItem& node) {
  tree.scrollToItem(&node);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, CheckBoxCentre(tree, node));
}

inline QTreeWidgetItem* FindNode(QTreeWidget& tree, const QString& text) {
  const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

}  // namespace tw::test
