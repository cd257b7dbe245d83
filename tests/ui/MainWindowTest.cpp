// The main window: the first screen, the layout of screens and soft keys, Back, the Escape key,
// hiding and coming back, and help.

#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <memory>

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "OwnerDrawnList.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "HelpDialog.h"
#include "MainWindow.h"
#include "ShellFakes.h"
#include "SoftKeyBar.h"
#include "TempDir.h"
#include "UiTestMain.h"
#include "WizardDriver.h"

// Each test slot builds a fresh Shell, which lays out a data folder of its own, optionally with a
// channels file, and then makes the program's objects and a main window over it. The slot drives
// that window through RunCommand, ShowScreen, key clicks or a sent event, and reads back the
// current screen, the soft keys, whether the store is open and the messages recorded in place of
// real boxes. Slots with a _data partner run once per table row, and ScreenId is declared as a
// metatype so that it can be a column there. No state passes from one slot or row to the next.
Q_DECLARE_METATYPE(tw::ScreenId)

namespace tw {

namespace {

namespace fs = std::filesystem;

constexpr Platform kSmartphone{PlatformKind::Version4Smartphone, true};

// None makes neither the file nor its folder. Unreadable does put a file in place, one that copies
// without trouble but that the program then reports it failed to open.
enum class ChannelsFile { None, Readable, Unreadable };

// A main window over a data folder of its own.
struct Shell {
  // Members are destroyed in reverse order, so the window goes before the objects, message
  // recorder and link recorder it was given, and the folder goes last. Keep this order when adding
  // a member.
  test::TempDir documents;
  test::RecordingMessageBoxes messages;
  test::RecordingUrlOpener links;
  std::unique_ptr<AppObjects> objects;
  std::unique_ptr<MainWindow> window;

  // The channels file has to be in place before the objects and the window are made, because the
  // tests check the first screen straight after construction.
  explicit Shell(ChannelsFile file = ChannelsFile::None, Platform platform = kDesktopPlatform) {
    if (file != ChannelsFile::None) {
      // copy_file does not create missing folders, so the data folder has to be made first.
      fs::create_directories(ChannelsPath().parent_path());
      fs::copy_file(test::DataFile(file == ChannelsFile::Readable ? "shell/two_channels.opml"
                                                                  : "opml/root_is_rss.opml"),
                    ChannelsPath());
    }
    objects = std::make_unique<AppObjects>(std::make_unique<test::FolderVolumes>(documents.Path()));
    window = std::make_unique<MainWindow>(*objects, platform, messages, links);
    // The soft key test after hiding counts on this height: client area and bar must again add up
    // to 320.
    window->resize(240, 320);
    window->show();
  }

  fs::path ChannelsPath() const { return documents / "TWChannelsData/TWChannels.opml"; }
  ChannelStore& Store() { return objects->Store(); }
  // A hidden window has no soft key bar. The empty text then makes a comparison fail instead of
  // calling through a null pointer.
  QString LeftKey() const { return window->SoftKeys() ? window->SoftKeys()->LeftText() : ""; }
};

const ScreenId kAllScreens[] = {ScreenId::Welcome, ScreenId::Category, ScreenId::Headlines,
                                ScreenId::Item, ScreenId::Story};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

private slots:
  void withoutChannelsFileTheWelcomeScreenComesFirst() {
    Shell shell;
    QCOMPARE(shell.window->CurrentScreen(), ScreenId::Welcome);
    QVERIFY(!shell.objects->StoreOpen());
    QCOMPARE(shell.LeftKey(), QStringLiteral("Continue"));
    QVERIFY(shell.messages.shown.empty());
  }

  void withChannelsFileTheStoreOpensOnTheCategoryScreen() {
    Shell shell(ChannelsFile::Readable);
    QCOMPARE(shell.window->CurrentScreen(), ScreenId::Category);
    QVERIFY(shell.objects->StoreOpen());
    QCOMPARE(shell.LeftKey(), QStringLiteral("New"));
    QVERIFY(shell.messages.shown.empty());
    const OwnerDrawnList& list = shell.objects->Category().List();
    QCOMPARE(list.RowCount(), 2);
    QCOMPARE(list.RowText(0, 0), QStringLiteral("Coastal Weather"));
  }

  // An unreadable file still leaves the store open and the category screen shown, with exactly one
  // error message. Only the start of its text is compared, so whatever follows the path may vary.
  void anUnreadableChannelsFileIsReportedAndTheCategoryScreenShown() {
    Shell shell(ChannelsFile::Unreadable);
    QCOMPARE(shell.window->CurrentScreen(), ScreenId::Category);
    QVERIFY(shell.objects->StoreOpen());
    QCOMPARE(shell.messages.shown.size(), std::size_t(1));
    const test::ShownMessage& message = shell.messages.shown.front();
    QCOMPARE(message.caption, QStringLiteral("Tidewire"));
    QVERIFY2(message.text.startsWith(QStringLiteral("Failed to open Channels file '%1'.")
                                         .arg(QString::fromStdString(shell.ChannelsPath()))),
             qPrintable(message.text));
    QVERIFY(message.icon == MessageIcon::Error);
  }

  // Both window sizes are tried with each screen as the current one. The bar sits directly below
  // the client area: in a window 320 high, a bar of 20 would leave a client height of 300 and
  // itself start at y = 300.
  void theCurrentScreenFillsTheClientAreaAndTheOthersNothing() {
    Shell shell(ChannelsFile::Readable);
    for (const QSize size : {QSize(240, 320), QSize(480, 640)}) {
      shell.window->resize(size);
      for (const ScreenId current : kAllScreens) {
        shell.window->ShowScreen(current);
        const QRect client = shell.window->ClientRect();
        const SoftKeyBar& bar = *shell.window->SoftKeys();
        QCOMPARE(client.topLeft(), QPoint(0, 0));
        QCOMPARE(client.width(), size.width());
        QVERIFY(bar.height() > 0);
        QCOMPARE(bar.geometry(), QRect(0, client.height(), size.width(), bar.height()));
        QCOMPARE(client.height() + bar.height(), size.height());
        for (const ScreenId screen : kAllScreens) {
          const QWidget* window = shell.window->ScreenWindow(screen);
          // A screen that is not current must have an empty rectangle as well as being invisible,
          // so both are checked.
          QCOMPARE(window->geometry(), screen == current ? client : QRect(0, 0, 0, 0));
          QCOMPARE(window->isVisible(), screen == current);
        }
      }
    }
  }

  void showScreenGivesTheScreenItsSoftKeysAndTheFocus() {
    Shell shell(ChannelsFile::Readable);
    shell.window->ShowScreen(ScreenId::Headlines);
    QCOMPARE(shell.window->CurrentScreen(), ScreenId::Headlines);
    QCOMPARE(shell.LeftKey(), QStringLiteral("Back"));
    // The focus is expected on the control the screen names as its focus proxy, not on the screen
    // widget itself.
    QCOMPARE(shell.window->focusWidget(),
             shell.window->ScreenWindow(ScreenId::Headlines)->focusProxy());
    QCOMPARE(shell.window->ScreenWindow(ScreenId::Headlines)->windowTitle(),
             QStringLiteral("Tidewire Pro"));
    QCOMPARE(shell.window->windowTitle(), QStringLiteral("Tidewire Pro"));
  }

  // With the store open, Back climbs one level, from story to item to headlines to category, and
  // stays put on the category and welcome screens. With it closed, both rows end on the category
  // screen, even the one from welcome.
  void backSoftKey_data() {
    QTest::addColumn<bool>("storeOpen");
    QTest::addColumn<ScreenId>("from");
    QTest::addColumn<ScreenId>("to");
    QTest::newRow("headlines") << true << ScreenId::Headlines << ScreenId::Category;
    QTest::newRow("item") << true << ScreenId::Item << ScreenId::Headlines;
    QTest::newRow("story") << true << ScreenId::Story << ScreenId::Item;
    QTest::newRow("category stays") << true << ScreenId::Category << ScreenId::Category;
    QTest::newRow("welcome stays") << true << ScreenId::Welcome << ScreenId::Welcome;
    QTest::newRow("closed store: item") << false << ScreenId::Item << ScreenId::Category;
    QTest::newRow("closed store: welcome") << false << ScreenId::Welcome << ScreenId::Category;
  }

  void backSoftKey() {
    QFETCH(bool, storeOpen);
    QFETCH(ScreenId, from);
    QFETCH(ScreenId, to);
    Shell shell;
    // The Shell has no channels file and so starts with a closed store; this sets the open state
    // without loading anything.
    if (storeOpen) shell.objects->MarkStoreOpen();
    shell.window->ShowScreen(from);
    // Back must count as handled in the rows where the screen stays the same too.
    QVERIFY(shell.window->RunCommand(kCommandBack));
    QCOMPARE(shell.window->CurrentScreen(), to);
  }

  // Escape is not simply Back. On the desktop it leaves a closed store's welcome screen alone,
  // where Back goes to the category screen, and on a phone it hides the window from the category
  // and welcome screens.
  void escapeKey_data() {
    QTest::addColumn<bool>("smartphone");
    QTest::addColumn<bool>("storeOpen");
    QTest::addColumn<ScreenId>("from");
    QTest::addColumn<ScreenId>("to");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("desktop: story") << false << true << ScreenId::Story << ScreenId::Item << false;
    QTest::newRow("desktop: item")
        << false << true << ScreenId::Item << ScreenId::Headlines << false;
    QTest::newRow("desktop: headlines")
        << false << true << ScreenId::Headlines << ScreenId::Category << false;
    QTest::newRow("desktop: closed store, item")
        << false << false << ScreenId::Item << ScreenId::Category << false;
    QTest::newRow("desktop: category does nothing")
        << false << true << ScreenId::Category << ScreenId::Category << false;
    QTest::newRow("desktop: welcome does nothing")
        << false << false << ScreenId::Welcome << ScreenId::Welcome << false;
    QTest::newRow("phone: item") << true << true << ScreenId::Item << ScreenId::Headlines << false;
    // With a closed store the platforms part: the phone goes up one level to the headlines, while
    // the desktop row above goes straight to the category screen.
    QTest::newRow("phone: closed store, item")
        << true << false << ScreenId::Item << ScreenId::Headlines << false;
    QTest::newRow("phone: category hides")
        << true << true << ScreenId::Category << ScreenId::Category << true;
    QTest::newRow("phone: welcome hides")
        << true << false << ScreenId::Welcome << ScreenId::Welcome << true;
  }

  void escapeKey() {
    QFETCH(bool, smartphone);
    QFETCH(bool, storeOpen);
    QFETCH(ScreenId, from);
    QFETCH(ScreenId, to);
    QFETCH(bool, hidden);
    Shell shell(ChannelsFile::None, smartphone ? kSmartphone : kDesktopPlatform);
    if (storeOpen) shell.objects->MarkStoreOpen();
    shell.window->ShowScreen(from);
    // The key goes to the focused child, so it has to get past that control before the window can
    // act on it. The window's own focusWidget() answers even when the window is not the active
    // one.
    QTest::keyClick(shell.window->focusWidget(), Qt::Key_Escape);
    QCOMPARE(shell.window->CurrentScreen(), to);
    QCOMPARE(shell.window->IsHidden(), hidden);
    QCOMPARE(shell.window->isMinimized(), hidden);
  }

  void afterHideAppActivationBringsBackTheWindowAndTheScreensSoftKeys() {
    Shell shell(ChannelsFile::Readable);
    shell.window->ShowScreen(ScreenId::Item);
    shell.window->HideApp();
    QVERIFY(shell.window->IsHidden());
    QVERIFY(shell.window->isMinimized());
    // Hiding takes the bar away and clears both commands, so code that uses SoftKeys() must allow
    // for null.
    QCOMPARE(shell.window->SoftKeys(), nullptr);
    QCOMPARE(shell.window->SoftKeyCommands().left, 0);
    QCOMPARE(shell.window->SoftKeyCommands().right, 0);

    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers before it returns, so the checks below need no wait and do not depend on
    // a window manager activating the window.
    QCoreApplication::sendEvent(shell.window.get(), &activate);

    QVERIFY(!shell.window->IsHidden());
    QVERIFY(!shell.window->isMinimized());
    QVERIFY(shell.window->SoftKeys());
    QCOMPARE(shell.LeftKey(), QStringLiteral("Back"));
    QCOMPARE(shell.window->SoftKeyCommands().left, kCommandBack);
    QCOMPARE(shell.window->SoftKeyCommands().right, kCommandMenu);
    QVERIFY(shell.window->SoftKeys()->isVisible());
    QCOMPARE(shell.window->ClientRect().height() + shell.window->SoftKeys()->height(), 320);
  }

  void phoneBackOnTheCategoryScreenHidesUntilTheNextActivation() {
    Shell shell(ChannelsFile::Readable, kSmartphone);
    QTest::keyClick(shell.window->focusWidget(), Qt::Key_Escape);
    QVERIFY(shell.window->IsHidden());
    shell.window->ComeForward();
    QVERIFY(!shell.window->IsHidden());
    QCOMPARE(shell.window->CurrentScreen(), ScreenId::Category);
    QCOMPARE(shell.LeftKey(), QStringLiteral("New"));
  }

  void theAutoUpdateTimerRunsExceptOnSmartphones() {
    // The temporary Shell lives until the end of the full expression, so the timer is read while
    // its window still exists.
    QVERIFY(Shell().window->AutoUpdateTimerActive());
    QVERIFY(!Shell(ChannelsFile::None, kSmartphone).window->AutoUpdateTimerActive());
  }

  void welcomeContinueOpensTheStoreOnTheCategoryScreen() {
    Shell shell;
    // Continue brings up a wizard that would block the test, so the helper cancels it. Cancelling
    // still leaves the store open and the category screen shown.
    test::CancelWizardOf([&] { QVERIFY(shell.window->RunCommand(kCommandContinue)); });
    QCOMPARE(shell.window->CurrentScreen(), ScreenId::Category);
    QVERIFY(shell.objects->StoreOpen());
    QCOMPARE(shell.LeftKey(), QStringLiteral("New"));
    // Continue belongs to the welcome screen only.
    QVERIFY(!shell.window->RunCommand(kCommandContinue));
  }

  void aFailedSaveOnTheWayOutIsReported() {
    Shell shell;
    // A file where the data folder should be: nothing can be saved there.
    test::WriteFileBytes(shell.documents / "TWChannelsData", "in the way");
    // Continue opens the store, which gives the close below something to save.
    test::CancelWizardOf([&] { shell.window->RunCommand(kCommandContinue); });
    // The spy has to exist before the close, since it records only signals sent after it is made.
    QSignalSpy exits(shell.window.get(), &MainWindow::exitRequested);
    shell.window->close();
    // The failed save does not stop the exit: the request is still sent, once, along with the one
    // message.
    QCOMPARE(exits.size(), 1);
    QCOMPARE(shell.messages.shown.size(), std::size_t(1));
    QVERIFY(shell.messages.shown.front().text.startsWith("Failed to save Channels file"));
    QVERIFY(shell.messages.shown.front().icon == MessageIcon::Error);
  }

  void f1ShowsTheHelpContents() {
    Shell shell;
    QTest::keyClick(shell.window->focusWidget(), Qt::Key_F1);
    QVERIFY(shell.window->Help());
    QVERIFY(shell.window->Help()->isVisible());
    const QTextBrowser& browser = shell.window->Help()->Browser();
    QCOMPARE(browser.source().fragment(), QStringLiteral("Main_Contents"));
    // The fragment alone would show only what was asked for; the text shows that the page was
    // really loaded.
    QVERIFY(browser.toPlainText().contains(QStringLiteral("Getting started")));
    QCOMPARE(shell.window->Help()->windowTitle(), QStringLiteral("Tidewire Pro Help"));
  }

  void ctrlQWithTheFocusInAListClosesTheProgram() {
    Shell shell(ChannelsFile::Readable);
    QSignalSpy exits(shell.window.get(), &MainWindow::exitRequested);
    OwnerDrawnList* list = &shell.objects->Category().List();
    // Makes sure the list really holds the focus, so that the shortcut is tried from inside a
    // control that takes keys itself.
    QCOMPARE(shell.window->focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(exits.size(), 1);
    // The signal's first argument is the exit code, 0 for an ordinary quit.
    QCOMPARE(exits.at(0).at(0).toInt(), 0);
    QVERIFY(!shell.window->isVisible());
    QVERIFY(!shell.objects->StoreOpen());
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::MainWindowTest)
#include "MainWindowTest.moc"
