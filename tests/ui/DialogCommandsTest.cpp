// The commands that open the dialogs from the main window: About everywhere (also by Ctrl+A),
// Options on the category screen, Channel Properties for the selected channel on the category
// screen and for the shown channel on the headlines screen.

#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <memory>

#include "AboutBox.h"
#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelPropertiesDialog.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "DialogTestSupport.h"
#include "HeadlinesScreen.h"
#include "MainWindow.h"
#include "OptionsDialog.h"
#include "ShellFakes.h"
#include "TempDir.h"
#include "UiTestMain.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

// Builds the application's objects and a visible main window over a temporary documents folder.
// Members are destroyed in reverse order, so the window goes before the objects, message boxes and
// link opener it was given, and the folder goes last. Keep that order when adding members.
struct Shell {
  explicit Shell(bool withChannels) {
    // The channels file is copied before the objects and the window are built, so it is already
    // there at whatever point of the start it is read.
    if (withChannels) {
      fs::create_directories(documents / "TWChannelsData");
      fs::copy_file(test::DataFile("shell/two_channels.opml"),
                    documents / "TWChannelsData/TWChannels.opml");
    }
    objects = std::make_unique<AppObjects>(std::make_unique<test::FolderVolumes>(documents.Path()));
    window = std::make_unique<MainWindow>(*objects, kDesktopPlatform, messages, links);
    window->resize(240, 320);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qFatal("main window not shown");
  }

  // Looks in the first category, where index 0 is the harbour channel and 1 the weather channel.
  // Without a category `at(0)` throws, so a test that calls this needs `Shell(true)`.
  ChannelPtr Channel(int index) {
    return objects->Store().categories.at(0)->ChannelAt(static_cast<std::size_t>(index));
  }

  test::TempDir documents;
  test::RecordingMessageBoxes messages;
  test::RecordingUrlOpener links;
  std::unique_ptr<AppObjects> objects;
  std::unique_ptr<MainWindow> window;
};

QString UrlShown(ChannelPropertiesDialog& dialog) {
  return dialog.findChild<QLineEdit*>(QStringLiteral("channelUrl"))->text();
}

}  // namespace

class DialogCommandsTest : public QObject {
  Q_OBJECT

private slots:
  void ctrlAOpensTheAboutBoxOwnedByTheMainWindow() {
    Shell shell(false);
    bool seen = false;
    // The answer is queued before the key press, because a modal dialog holds up the call that
    // opens it. The zero timer then fires inside the dialog's own event loop.
    test::WhenModal<AboutBox>([&shell](AboutBox& box) {
      QCOMPARE(box.parentWidget(), shell.window.get());
      QCOMPARE(box.size(), shell.window->size());
      // Pressing OK ends the modal loop, which lets the key press below return.
      QVERIFY(test::ClickSoftKey(box, QStringLiteral("OK")));
    }, seen);
    QTest::keyClick(shell.window.get(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(seen);
  }

  void channelPropertiesOpensOnTheSelectedChannel() {
    Shell shell(true);
    // The pointer is kept so that the checks after the dialog look at the channel object itself,
    // not at what the list shows.
    const ChannelPtr weather = shell.Channel(1);
    shell.objects->Category().SelectChannel(*weather);
    bool seen = false;
    test::WhenModal<ChannelPropertiesDialog>([](ChannelPropertiesDialog& dialog) {
      QCOMPARE(UrlShown(dialog), QStringLiteral("https://example.org/weather.xml"));
      auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("channelTitle"));
      title->setText(QStringLiteral("Coastal Forecast"));
      QVERIFY(test::ClickSoftKey(dialog, QStringLiteral("Done")));
    }, seen);
    QVERIFY(shell.window->RunCommand(kCommandChannelProperties));
    QVERIFY(seen);
    QCOMPARE(weather->title, OptionalText(u"Coastal Forecast"));
    QCOMPARE(shell.objects->Category().SelectedChannel(), weather);
  }

  void withoutASelectedChannelNothingOpens() {
    Shell shell(true);
    // Filling the list again is meant to leave it without a selection. Where the list picks a row
    // itself, the case can't be set up and the test is skipped.
    shell.objects->Category().Fill(shell.objects->Store(), false);
    if (shell.objects->Category().SelectedChannel()) QSKIP("the list selects a row by itself");
    bool seen = false;
    test::WhenModal<ChannelPropertiesDialog>([](ChannelPropertiesDialog& dialog) {
      dialog.reject();
    }, seen);
    shell.window->RunCommand(kCommandChannelProperties);
    // If no dialog ran an event loop, the queued answer is still pending. This turn of the loop
    // lets it fire while `seen` exists, since it holds a reference to that local.
    QTest::qWait(0);
    QVERIFY(!seen);
  }

  void onTheHeadlinesScreenItIsTheShownChannel() {
    Shell shell(true);
    // Two different channels are set up, weather selected and harbour shown, so the address in the
    // dialog tells which of them the command took.
    shell.objects->Category().SelectChannel(*shell.Channel(1));
    shell.objects->Headlines().ShowChannel(shell.Channel(0));
    shell.window->ShowScreen(ScreenId::Headlines);
    bool seen = false;
    test::WhenModal<ChannelPropertiesDialog>([](ChannelPropertiesDialog& dialog) {
      QCOMPARE(UrlShown(dialog), QStringLiteral("https://example.org/harbour.xml"));
      QVERIFY(test::ClickSoftKey(dialog, QStringLiteral("Cancel")));
    }, seen);
    QVERIFY(shell.window->RunCommand(kCommandChannelProperties));
    QVERIFY(seen);
    QCOMPARE(shell.window->CurrentScreen(), ScreenId::Headlines);
  }

  void optionsOpensFromTheCategoryScreenOnly() {
    Shell shell(true);
    bool seen = false;
    test::WhenModal<OptionsDialog>([](OptionsDialog& dialog) {
      QVERIFY(test::ClickSoftKey(dialog, QStringLiteral("Done")));
    }, seen);
    QVERIFY(shell.window->RunCommand(kCommandOptions));
    QVERIFY(seen);
    // Closing the options with nothing changed must not bring up a message box.
    QVERIFY(shell.messages.shown.empty());

    shell.objects->Headlines().ShowChannel(shell.Channel(0));
    shell.window->ShowScreen(ScreenId::Headlines);
    // On this screen the command is refused, which `RunCommand` reports as false. No answer is
    // queued, because no dialog is expected.
    QVERIFY(!shell.window->RunCommand(kCommandOptions));
  }

  void aboutIsAMenuCommandOfEveryScreen() {
    Shell shell(true);
    for (const ScreenId screen : {ScreenId::Category, ScreenId::Headlines}) {
      if (screen == ScreenId::Headlines) shell.objects->Headlines().ShowChannel(shell.Channel(0));
      shell.window->ShowScreen(screen);
      // A queued answer fires once, so both passes need their own flag and their own `WhenModal`
      // call.
      bool seen = false;
      test::WhenModal<AboutBox>([](AboutBox& box) { box.accept(); }, seen);
      QVERIFY(shell.window->RunCommand(kCommandAbout));
      QVERIFY(seen);
    }
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::DialogCommandsTest)
#include "DialogCommandsTest.moc"
