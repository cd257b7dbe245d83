// The clipboard menu of the dialogs' edit boxes: its items and when they are greyed, the clipboard
// moves between two boxes, and the ways it opens (right button, a held touch).

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointingDevice>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "EditMenu.h"
#include "UiTestMain.h"

namespace tw {

namespace {

// Two edit boxes with the menu, in a shown window.
struct TwoEdits {
  // Parent and owner of both boxes, which are deleted with it. It is declared before them because
  // their initializers need it constructed.
  QWidget window;
  QLineEdit* first = new QLineEdit(&window);
  QLineEdit* second = new QLineEdit(&window);

  TwoEdits() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    // Both boxes are already children of the window here, so one call on the window gives each of
    // them the menu.
    AttachEditMenus(window);
    window.resize(240, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }
};

// Clicks 10 pixels from the left edge at half height and returns the popup that is then active, or
// null if that is no menu. The click has to return while the menu is still open, so the menu must
// not run a blocking loop of its own.
QMenu* OpenMenu(QLineEdit& edit) {
  QTest::mouseClick(&edit, Qt::RightButton, Qt::NoModifier, QPoint(10, edit.height() / 2));
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Separators become "-", so their place in the order is checked too. The texts keep the ampersand
// of their shortcut letter, which is why the tests ask for "Cu&t" and not "Cut".
QStringList Items(const QMenu& menu) {
  QStringList items;
  for (const QAction* action : menu.actions()) {
    items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return items;
}

// "+" for an enabled item, "." for a greyed one, in menu order without the separator.
QString Enabled(const QMenu& menu) {
  // The menu's six entries give five characters: "..+.." means that Paste alone can be chosen.
  QString states;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) states += action->isEnabled() ? '+' : '.';
  }
  return states;
}

// Chooses the item as a user would, with a click on it.
void Choose(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) {
      // The action's rectangle is in the menu's own coordinates, so the click is sent to the menu.
      QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier,
                        menu.actionGeometry(action).center());
      return;
    }
  }
  QFAIL(qPrintable("no item " + text));
}

void ChooseFromMenu(QLineEdit& edit, const QString& text) {
  QMenu* menu = OpenMenu(edit);
  QVERIFY(menu);
  Choose(*menu, text);
  // Waits for the menu to close, so that the next OpenMenu cannot pick up this one as the active
  // popup.
  QTRY_VERIFY(!menu->isVisible());
}

// Mime data without any format holds no text, which is what greys Paste. The clipboard takes
// ownership of the object.
void ClearClipboard() { QGuiApplication::clipboard()->setMimeData(new QMimeData); }

}  // namespace

// The tests work through the menu as a user does: OpenMenu right-clicks a box, Choose clicks an
// item, and the result is read from the box, the clipboard and the focus. The clipboard is shared
// by all tests of the program, so those that depend on its contents set or clear it first.
class EditMenuTest : public QObject {
  Q_OBJECT

private slots:
  void theRightButtonOpensExactlyTheFiveItems() {
    TwoEdits edits;
    QMenu* menu = OpenMenu(*edits.first);
    QVERIFY(menu);
    QCOMPARE(Items(*menu), QStringList({"Cu&t", "&Copy", "&Paste", "C&lear", "-", "&Select All"}));
    menu->close();
  }

  // QtTest pairs this slot with the test of the same name without _data and runs that test once
  // for each row.
  void itemsAreGreyedByTheBoxAndTheClipboard_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<bool>("clipboardText");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("enabled");  // Cut, Copy, Paste, Clear, Select All
    QTest::newRow("empty box, empty clipboard") << "" << 0 << 0 << false << false << ".....";
    QTest::newRow("empty box, text on the clipboard") << "" << 0 << 0 << true << false << "..+..";
    // A selection of length 0 is just a cursor position, so Cut, Copy and Clear are grey. Select
    // All needs nothing but text in the box.
    QTest::newRow("text, no selection") << "channel" << 3 << 0 << false << false << "....+";
    QTest::newRow("text, selection") << "channel" << 2 << 3 << true << false << "+++++";
    // Password echo greys Cut and Copy even with all six characters selected, while Clear, which
    // takes nothing to the clipboard, stays enabled.
    QTest::newRow("hidden characters stay off the clipboard")
        << "secret" << 0 << 6 << true << true << "..+++";
  }

  void itemsAreGreyedByTheBoxAndTheClipboard() {
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(bool, clipboardText);
    QFETCH(bool, hidden);
    QFETCH(QString, enabled);
    TwoEdits edits;
    if (clipboardText) {
      QGuiApplication::clipboard()->setText(QStringLiteral("feed"));
    } else {
      ClearClipboard();
    }
    QLineEdit& edit = *edits.first;
    edit.setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    edit.setText(text);
    // Has to follow setText, which drops an existing selection.
    edit.setSelection(selectionStart, selectionLength);
    QMenu* menu = OpenMenu(edit);
    QVERIFY(menu);
    QCOMPARE(Enabled(*menu), enabled);
    menu->close();
  }

  void copyPutsTheSelectedCharactersOnTheClipboard() {
    TwoEdits edits;
    ClearClipboard();
    edits.first->setText(QStringLiteral("channel"));
    // Three characters from position 2 of "channel" are "ann".
    edits.first->setSelection(2, 3);
    ChooseFromMenu(*edits.first, QStringLiteral("&Copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ann"));
    QCOMPARE(edits.first->text(), QStringLiteral("channel"));
  }

  void cutAndPasteMoveTextBetweenTwoBoxes() {
    TwoEdits edits;
    ClearClipboard();
    edits.first->setText(QStringLiteral("https://example.org/feed"));
    edits.first->setSelection(8, 11);
    ChooseFromMenu(*edits.first, QStringLiteral("Cu&t"));
    QCOMPARE(edits.first->text(), QStringLiteral("https:///feed"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("example.org"));

    edits.second->setText(QStringLiteral("www.host"));
    // Selects "host", so that pasting has to replace a selection and not just insert.
    edits.second->setSelection(4, 4);
    ChooseFromMenu(*edits.second, QStringLiteral("&Paste"));
    QCOMPARE(edits.second->text(), QStringLiteral("www.example.org"));
    // The focus must have moved to the box whose menu was used.
    QCOMPARE(QApplication::focusWidget(), edits.second);
    // Pasting replaced the selection as typing would: undo brings the old text back.
    edits.second->undo();
    QCOMPARE(edits.second->text(), QStringLiteral("www.host"));
  }

  void pasteTakesTheFirstLineOfTheClipboard() {
    TwoEdits edits;
    QGuiApplication::clipboard()->setText(QStringLiteral("https://tides.example/rss\nsecond line"));
    ChooseFromMenu(*edits.first, QStringLiteral("&Paste"));
    QCOMPARE(edits.first->text(), QStringLiteral("https://tides.example/rss"));
  }

  void clearAndSelectAll() {
    TwoEdits edits;
    edits.first->setText(QStringLiteral("channel"));
    // Selects "chan", so Clear leaves "nel".
    edits.first->setSelection(0, 4);
    ChooseFromMenu(*edits.first, QStringLiteral("C&lear"));
    QCOMPARE(edits.first->text(), QStringLiteral("nel"));
    // Puts the focus in the other box on purpose; the last check then shows that using the first
    // box's menu brings it back.
    edits.second->setFocus();
    ChooseFromMenu(*edits.first, QStringLiteral("&Select All"));
    QCOMPARE(edits.first->selectedText(), QStringLiteral("nel"));
    QCOMPARE(QApplication::focusWidget(), edits.first);
  }

  void aTouchHeldInPlaceOpensTheMenuAndOneThatMovesDoesNot() {
    TwoEdits edits;
    edits.first->setText(QStringLiteral("channel"));
    // Qt keeps the devices it knows until the program ends.
    static QPointingDevice* const screen = QTest::createTouchDevice();
    QWidget& window = edits.window;
    // The touches are sent to the window, so the point inside the box is converted to window
    // coordinates.
    const QPoint inEdit = edits.first->mapTo(&window, QPoint(10, edits.first->height() / 2));
    const int hold = QGuiApplication::styleHints()->mousePressAndHoldInterval();

    // The temporary event sequence sends its points when it is destroyed, at the end of the
    // statement.
    QTest::touchEvent(&window, screen).press(0, inEdit);
    QTest::qWait(hold / 2);
    QTest::touchEvent(&window, screen).move(0, inEdit + QPoint(40, 0));
    // The finger has now been down for one and a half hold intervals; without the 40 pixel move
    // the menu would be due.
    QTest::qWait(hold);
    QVERIFY(!QApplication::activePopupWidget());
    QTest::touchEvent(&window, screen).release(0, inEdit + QPoint(40, 0));

    QTest::touchEvent(&window, screen).press(0, inEdit);
    // The finger is still down while this polls, so the menu has to come from the hold itself and
    // not from the release.
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    QTest::touchEvent(&window, screen).release(0, inEdit);
    QApplication::activePopupWidget()->close();
  }

  void aLeftClickOpensNoMenuAndInstallingTwiceGivesOneMenu() {
    TwoEdits edits;
    // TwoEdits has already attached a menu to this box. The second call must leave the one
    // EditMenu child in place, or a right click would be handled twice.
    InstallEditMenu(*edits.first);
    QCOMPARE(edits.first->findChildren<EditMenu*>().size(), 1);
    QTest::mouseClick(edits.first, Qt::LeftButton);
    QVERIFY(!QApplication::activePopupWidget());
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::EditMenuTest)
#include "EditMenuTest.moc"
