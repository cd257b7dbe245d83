// The reader from the keyboard alone: the command keys act on the screen shown and only where its
// menu offers the command, the soft keys have keys of their own, the menus show the keys, and the
// help page lists every one of them.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "CommandIds.h"
#include "CommandKeys.h"
#include "HeadlinesScreen.h"
#include "MenuResources.h"
#include "OwnerDrawnList.h"
#include "SoftKeyBar.h"
#include "UiTestMain.h"
#include "WizardDriver.h"

namespace tw {

namespace {

// Three channels with stored feeds, listed as "Coastal Weather" (2 items), "Harbour Weekly" (4
// items) and "Regatta Results" (1 item), all unread; none can be refreshed.
struct Keyboard : test::Reader {
  Keyboard() {
    using test::ChannelOutline;
    WriteChannelsFile(test::ChannelsOpml(
        test::CategoryOutline(
            "News",
            ChannelOutline({.id = 1, .title = "Harbour Weekly", .items = 4, .newItems = 4}) +
                ChannelOutline({.id = 2, .title = "Coastal Weather", .items = 2, .newItems = 2})) +
        test::CategoryOutline(
            "Sport",
            ChannelOutline({.id = 3, .title = "Regatta Results", .items = 1, .newItems = 1}))));
    WriteStoredFeed(1, test::ReadFileBytes(test::DataFile("screens/harbour_weekly.xml")));
    WriteStoredFeed(2, test::ReadFileBytes(test::DataFile("screens/coastal_weather.xml")));
    WriteStoredFeed(3, test::ReadFileBytes(test::DataFile("screens/regatta_results.xml")));
    Open();
  }

  // The key goes where the user's key would: to the control with the focus.
  void Press(const QString& keys) {
    const QKeyCombination key = QKeySequence(keys)[0];
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClick(focus, key.key(), key.keyboardModifiers());
  }
  QStringList Counts() { return test::Counts(Category().List()); }
  ScreenId Current() { return window->CurrentScreen(); }
};

// What popup is open after `press` ran, closed again.
QMenu* PopupOpenedBy(const std::function<void()>& press) {
  QMenu* opened = nullptr;
  QTimer::singleShot(0, [&opened] {
    opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (opened) opened->close();
  });
  press();
  QCoreApplication::processEvents();
  return opened;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

private slots:
  void oneKeyActsOnEachScreenThatOffersItsCommand() {
    Keyboard reader;
    reader.TapRow(1);
    QCOMPARE(reader.Current(), ScreenId::Headlines);
    reader.Press("Ctrl+Shift+A");
    QCOMPARE(reader.Counts(), QStringList({"2/2", "0/4", "1/1"}));
    // The category screen's Delete is not the headlines screen's: nothing is asked.
    reader.Press("Del");
    QVERIFY(reader.messages.shown.empty());

    reader.Press("Esc");
    QCOMPARE(reader.Current(), ScreenId::Category);
    reader.Press("Ctrl+Shift+U");
    QCOMPARE(reader.Counts(), QStringList({"2/2", "4/4", "1/1"}));
    QCOMPARE(reader.Category().List().RowCount(), 3);
  }

  void aGreyedCommandsKeyDoesNothing() {
    Keyboard reader;
    reader.Category().List().clearSelection();
    reader.Press("Del");
    QVERIFY(reader.messages.shown.empty());

    reader.Category().List().SelectRow(0);
    reader.messages.answer = MessageAnswer::Yes;
    reader.Press("Del");
    QCOMPARE(reader.messages.shown.size(), std::size_t{1});
    QCOMPARE(reader.Category().List().RowCount(), 2);
  }

  void ctrlNOpensTheAddChannelWizard() {
    Keyboard reader;
    bool opened = false;
    test::WhenModal<WizardFrame>(
        [&opened](WizardFrame& frame) {
          opened = true;
          frame.RunCommand(kWizardCancel);
        },
        [&reader] { reader.Press("Ctrl+N"); });
    QVERIFY(opened);
  }

  void theSoftKeysHaveKeys() {
    Keyboard reader;
    QMenu* popup = reader.window->SoftKeys()->RightPopup();
    QCOMPARE(PopupOpenedBy([&reader] { reader.Press("F10"); }), popup);
    QCOMPARE(PopupOpenedBy([&reader] { reader.Press("Menu"); }), popup);

    reader.TapRow(0);
    QCOMPARE(reader.Current(), ScreenId::Headlines);
    // The left key carries Back here.
    reader.Press("F9");
    QCOMPARE(reader.Current(), ScreenId::Category);
  }

  void theMenusShowTheKeys() {
    Keyboard reader;
    QMenu* popup = reader.window->SoftKeys()->RightPopup();
    emit popup->aboutToShow();
    QCOMPARE(test::FindAction(*popup, kCommandDeleteChannel)->shortcut(), QKeySequence("Del"));
    QCOMPARE(test::FindAction(*popup, kCommandRefreshAll)->shortcut(), QKeySequence("F5"));
    QCOMPARE(test::FindAction(*popup, kCommandMarkAllRead)->shortcut(),
             QKeySequence("Ctrl+Shift+A"));
  }

  void theHelpPageListsEveryKey() {
    QFile page(":/Tidewire.htm");
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    for (const CommandKey& key : MenuResources::Embedded().Keys()) {
      const QString shown = KeySequence(key.keys).toString(QKeySequence::NativeText);
      QVERIFY2(text.contains("<kbd>" + shown.toHtmlEscaped() + "</kbd>"), qPrintable(shown));
    }
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::KeyboardTest)
#include "KeyboardTest.moc"
