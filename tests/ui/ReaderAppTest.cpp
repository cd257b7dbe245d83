// The reader from start to end: options on the first and later starts, the save on every way out,
// and one copy per user.

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "FolderLock.h"
#include "MainWindow.h"
#include "Options.h"
#include "ReaderApp.h"
#include "ShellFakes.h"
#include "SingleInstance.h"
#include "SoftKeyBar.h"
#include "TempDir.h"
#include "UiTestMain.h"
#include "WizardDriver.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

// The counter makes the name differ on each call, so readers started in one test do not take each
// other for a running copy. A test about two copies asks once and gives both the same name.
QString FreshInstanceName() {
  static int count = 0;
  return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR"))
      .filePath(QStringLiteral("reader-test-%1").arg(++count));
}

std::string OptionsText() { return test::ReadFileBytes(*OptionsFilePath()); }

// A reader over a data folder of its own, whose exit requests are recorded.
struct Reader {
  // The order of these members matters: app comes last because its setup uses the folder, the
  // messages and the exit list. It is therefore also destroyed first, while those still exist.
  test::TempDir documents;
  std::shared_ptr<test::RecordingMessageBoxes> messages =
      std::make_shared<test::RecordingMessageBoxes>();
  std::vector<int> exits;
  ReaderApp app;

  // Exit requests are stored in exits and do not end the process, so a test can count them and
  // look at the files afterwards. The lambdas hold this, so a Reader must stay where it was built.
  explicit Reader(const QString& instanceName = FreshInstanceName())
      : app(ReaderSetup{kDesktopPlatform, instanceName,
                        [this] { return std::make_unique<test::FolderVolumes>(documents.Path()); },
                        messages, std::make_shared<test::RecordingUrlOpener>(),
                        [this](int code) { exits.push_back(code); }}) {}

  fs::path ChannelsPath() const { return documents / "TWChannelsData/TWChannels.opml"; }
  // Has to be called before Start for the channels to be loaded. fs::copy_file throws when the
  // target is already there, so call it once for a Reader.
  void CopyChannelsFile() {
    fs::create_directories(ChannelsPath().parent_path());
    fs::copy_file(test::DataFile("shell/two_channels.opml"), ChannelsPath());
  }
  // These shortcuts follow pointers that are null after a start that was refused, so use them only
  // once Start has returned true. Tests of a refused start ask app itself.
  AppObjects& Objects() { return *app.Objects(); }
  ChannelStore& Store() { return Objects().Store(); }
  MainWindow& Window() { return *app.Window(); }
};

// Finds the action by the command number in its data, and gives nullptr when there is none. An
// action without data reads as 0.
QAction* PopupAction(const SoftKeyBar& bar, int command) {
  for (QAction* action : bar.RightPopup()->actions()) {
    if (action->data().toInt() == command) return action;
  }
  return nullptr;
}

}  // namespace

class ReaderAppTest : public QObject {
  Q_OBJECT

private slots:
  // Runs before each test and each data row. The options file lies outside the Reader's own folder
  // and is shared by the tests, so one left behind would turn a first start into a later one.
  void init() { fs::remove(*OptionsFilePath()); }

  void theFirstStartWritesTheDefaultOptionsAtOnce() {
    Reader reader;
    QVERIFY(reader.app.Start());
    QVERIFY(fs::exists(*OptionsFilePath()));
    QVERIFY(reader.Store().Options() == AppOptions());
    // Read without calling Finish, so the file must come from Start itself.
    const std::string text = OptionsText();
    QVERIFY(text.find("TextSize=2") != std::string::npos);
    QVERIFY(text.find("FitToScreen=1") != std::string::npos);
  }

  void optionsAreReadAtStartAndWrittenAfterTheEnd() {
    AppOptions kept;
    kept.TextSize = 4;
    kept.ClearType = 0;
    QVERIFY(WriteOptions(kept));
    Reader reader;
    QVERIFY(reader.app.Start());
    QCOMPARE(reader.Store().Options().TextSize, 4u);
    QCOMPARE(reader.Store().Options().ClearType, 0u);

    // Changed in memory only; it is Finish that has to bring it into the file.
    reader.Store().Options().FitToScreen = 0;
    reader.app.Finish();
    // Begins with the defaults, where FitToScreen is 1 and TextSize 2, so the 0 and the 4 expected
    // below can only have come from the file.
    AppOptions read;
    QVERIFY(ReadOptions(read, test::FolderVolumes(reader.documents.Path())));
    QCOMPARE(read.FitToScreen, 0u);
    QCOMPARE(read.TextSize, 4u);
    QCOMPARE(read.ClearType, 0u);
  }

  // The options file keeps the window's size and place; text that is not a window's leaves the
  // window at its first size.
  void theWindowComesBackWhereItWasLeft() {
    {
      // The block ends this reader before the next one starts, as a restart would.
      Reader reader;
      QVERIFY(reader.app.Start());
      QCOMPARE(reader.Window().size(), QSize(480, 640));
      reader.Window().setGeometry(60, 70, 400, 500);
      // A window may take its new geometry through the event loop, so the test waits until it has
      // it before closing, or an older place could be saved.
      QTRY_COMPARE(reader.Window().geometry(), QRect(60, 70, 400, 500));
      reader.Window().close();
      reader.app.Finish();
    }
    QVERIFY(OptionsText().find("WindowGeometry=") != std::string::npos);
    {
      // This reader has a new data folder and a new instance name. The options file is what it
      // shares with the first, so the geometry must come from there.
      Reader again;
      QVERIFY(again.app.Start());
      QCOMPARE(again.Window().geometry(), QRect(60, 70, 400, 500));
    }

    AppOptions damaged;
    damaged.WindowGeometry = "bm90IGEgd2luZG93";
    QVERIFY(WriteOptions(damaged));
    Reader fresh;
    QVERIFY(fresh.app.Start());
    QCOMPARE(fresh.Window().size(), QSize(480, 640));
  }

  // The View choice and the panes' widths hold across a restart, whatever the window's width.
  void theLayoutChoiceAndThePanesComeBackAsTheyWereLeft() {
    QList<int> widths;
    {
      Reader reader;
      reader.CopyChannelsFile();
      QVERIFY(reader.app.Start());
      QVERIFY(!reader.Window().SideBySide());
      QVERIFY(reader.Window().RunCommand(kCommandLayoutSideBySide));
      QVERIFY(reader.Window().SideBySide());
      auto* splitter = reader.Window().findChild<QSplitter*>();
      QVERIFY(splitter);
      splitter->setSizes({100, 150, 230});
      // The splitter may adjust the sizes it is asked for, so the widths to expect later are read
      // back and not taken from the list above.
      widths = splitter->sizes();
      reader.Window().close();
      reader.app.Finish();
    }
    QVERIFY(OptionsText().find("ViewLayout=2") != std::string::npos);
    QVERIFY(OptionsText().find("PaneSizes=") != std::string::npos);
    Reader again;
    // The channels file lived in the first reader's folder, so the new reader needs its own copy;
    // the layout and the widths travel in the options file.
    again.CopyChannelsFile();
    QVERIFY(again.app.Start());
    QCOMPARE(again.Window().size(), QSize(480, 640));
    QVERIFY(again.Window().SideBySide());
    QCOMPARE(again.Window().findChild<QSplitter*>()->sizes(), widths);
  }

  void everyWayOutSavesTheStoreThenTheOptions_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("menu") << "menu";
    QTest::newRow("ctrl+q") << "ctrl+q";
    QTest::newRow("window close") << "close";
    QTest::newRow("SIGTERM") << "sigterm";
  }

  void everyWayOutSavesTheStoreThenTheOptions() {
    QFETCH(QString, way);
    Reader reader;
    reader.CopyChannelsFile();
    QVERIFY(reader.app.Start());
    QVERIFY(reader.Objects().StoreOpen());
    // One change for each file: the title belongs in the channels file, the text size in the
    // options. Finding both later shows that both were saved.
    reader.Store().categories.front()->ChannelAt(0)->title = u"Renamed Harbour";
    reader.Store().Options().TextSize = 3;

    if (way == "menu") {
      PopupAction(*reader.Window().SoftKeys(), kCommandQuit)->trigger();
    } else if (way == "ctrl+q") {
      // The key goes to the widget that has the focus, as a user's would, so the shortcut must
      // work from there.
      QTest::keyClick(reader.Window().focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    } else if (way == "close") {
      reader.Window().close();
    } else {
      ::raise(SIGTERM);
    }
    // The exit request may come only once the event loop runs again, so the test waits for it. The
    // list must hold a single 0.
    QTRY_COMPARE(reader.exits, std::vector<int>{0});
    QVERIFY(!reader.Window().isVisible());
    QVERIFY(!reader.Objects().StoreOpen());
    // Looked at before Finish is called, so leaving must have saved the store by itself.
    QVERIFY(test::ReadFileBytes(reader.ChannelsPath()).find("Renamed Harbour") !=
            std::string::npos);

    reader.app.Finish();
    QVERIFY(OptionsText().find("TextSize=3") != std::string::npos);
    // Finish must not ask for a second exit.
    QCOMPARE(reader.exits, std::vector<int>{0});
  }

  void continueFromTheWelcomeScreenAndQuitWritesTheChannelsFile() {
    Reader reader;
    // No channels file was copied, so the start shows the Welcome screen. The file looked for at
    // the end is therefore one that this run has written.
    QVERIFY(reader.app.Start());
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Welcome);
    test::CancelWizardOf([&] { reader.Window().RunCommand(kCommandContinue); });
    reader.Window().RunCommand(kCommandQuit);
    QVERIFY(fs::exists(reader.ChannelsPath()));
  }

  // The start loads the channels file on a thread of its own while the window is made.
  void theChannelsFileLoadedBesideTheWindowIsListedOrKeptAside_data() {
    QTest::addColumn<bool>("readable");
    QTest::newRow("readable") << true;
    QTest::newRow("unreadable") << false;
  }

  void theChannelsFileLoadedBesideTheWindowIsListedOrKeptAside() {
    QFETCH(bool, readable);
    Reader reader;
    reader.CopyChannelsFile();
    // Cut off in the middle of a tag, so it is not well-formed XML. It overwrites the good copy
    // made just before.
    if (!readable) test::WriteFileBytes(reader.ChannelsPath(), "<opml><body><outline");
    QVERIFY(reader.app.Start());
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Category);
    QVERIFY(reader.Objects().StoreOpen());
    QCOMPARE(reader.app.Objects()->Category().RowCount(), readable ? 2 : 0);
    // An unreadable file still gives an open store, but an empty one, and the user is told with
    // one message.
    QCOMPARE(reader.messages->shown.size(), readable ? std::size_t(0) : std::size_t(1));
    fs::path kept = reader.ChannelsPath();
    // The suffix is added to the whole name, giving TWChannels.opml.bad; replacing the extension
    // would look for another file.
    kept += ".bad";
    QCOMPARE(fs::exists(kept), !readable);
  }

  void aStartRemovesWhatAnInterruptedRefreshLeft() {
    Reader reader;
    reader.CopyChannelsFile();
    const fs::path data = reader.ChannelsPath().parent_path();
    // Four names with the same content, so the name alone decides. Channel1.xml is a finished feed
    // and must stay, although Channel1.xml.ahead beside it has to go.
    for (const char* name : {"Channel1.xml", "Channel1.xml.ahead", "Channel2.xml.new.part",
                             ".TWChannels.opml.Ab12Cd"}) {
      test::WriteFileBytes(data / name, "left");
    }
    QVERIFY(reader.app.Start());
    QVERIFY(fs::exists(data / "Channel1.xml"));
    QVERIFY(!fs::exists(data / "Channel1.xml.ahead"));
    QVERIFY(!fs::exists(data / "Channel2.xml.new.part"));
    QVERIFY(!fs::exists(data / ".TWChannels.opml.Ab12Cd"));
  }

  void aSecondStartBringsTheFirstForwardAndEnds() {
    const QString name = FreshInstanceName();
    Reader first(name);
    QVERIFY(first.app.Start());
    // Hidden first, so that the window showing again can be put down to the second start.
    first.Window().HideApp();

    // Same instance name but a data folder of its own, so the refusal comes from the name and not
    // from a lock on the folder.
    Reader second(name);
    QVERIFY(!second.app.Start());
    QCOMPARE(second.app.Window(), nullptr);
    QCOMPARE(second.app.Objects(), nullptr);

    // Both readers live in this process, and the first one handles the request when its event loop
    // runs, hence the wait.
    QTRY_VERIFY(!first.Window().IsHidden());
    QVERIFY(first.Window().SoftKeys());
    // The refused start is reported by the return value of Start alone; no exit is requested.
    QVERIFY(second.exits.empty());
  }

  void aDataFolderThatTheCommandLineProgramHoldsEndsTheStartWithAMessage() {
    Reader reader;
    reader.CopyChannelsFile();
    const std::string before = test::ReadFileBytes(reader.ChannelsPath());
    // Stands in for the other program by holding the lock on the data folder until the test ends.
    // The folder must exist by now, which copying the channels file has seen to.
    const FolderLock held(reader.ChannelsPath().parent_path());
    QVERIFY(held.Held());

    QVERIFY(!reader.app.Start());
    QCOMPARE(reader.app.StartExitCode(), 2);
    QCOMPARE(reader.app.Window(), nullptr);
    QCOMPARE(reader.messages->shown.size(), std::size_t(1));
    QVERIFY(reader.messages->shown[0].text.contains(QStringLiteral("is in use by another")));
    QCOMPARE(reader.messages->shown[0].icon, MessageIcon::Error);
    // Finish after a refused start must leave the channels file as it was, since this reader never
    // had the folder.
    reader.app.Finish();
    QCOMPARE(test::ReadFileBytes(reader.ChannelsPath()), before);
  }

  void theSocketAsksTheRunningCopyAndIsFreedWhenItEnds() {
    const QString name = FreshInstanceName();
    // Held by pointer so that the running copy can be ended in the middle of the test.
    auto running = std::make_unique<SingleInstance>(name);
    QSignalSpy forward(running.get(), &SingleInstance::comeForwardRequested);
    QVERIFY(running->Claim());

    SingleInstance later(name);
    QVERIFY(!later.Claim());
    QTRY_COMPARE(forward.size(), 1);
    // A claim that fails asks again, so the signal comes once for each later copy: 1 after the
    // first, 2 after this one.
    QVERIFY(!SingleInstance(name).Claim());
    QTRY_COMPARE(forward.size(), 2);

    running.reset();
    SingleInstance next(name);
    QVERIFY(next.Claim());
  }

  void aSocketLeftBehindDoesNotStopTheNextStart() {
    const QString name = FreshInstanceName();
    // An ordinary empty file at the socket's path, with nobody listening behind it. Claim has to
    // take the path over and not be stopped by a name that exists.
    test::WriteFileBytes(name.toStdString(), "");
    SingleInstance instance(name);
    QVERIFY(instance.Claim());
    // A second claim fails only if the first one really listens at that path.
    QVERIFY(!SingleInstance(name).Claim());
  }

  // Where other users may enter the folder, the socket itself is closed to them.
  void aSocketOutsideAPrivateFolderIsTheUsersAlone_data() {
    QTest::addColumn<int>("folderMode");
    QTest::newRow("private folder") << 0700;
    QTest::newRow("shared folder") << 0755;
    QTest::newRow("sticky shared folder") << 01777;
  }

  void aSocketOutsideAPrivateFolderIsTheUsersAlone() {
    QFETCH(int, folderMode);
    const test::TempDir folder;
    // The mode is set before Claim, so the folder already has it when the socket is made.
    fs::permissions(folder.Path(), static_cast<fs::perms>(folderMode));
    const QString name = QString::fromStdString((folder / "socket").string());
    SingleInstance running(name);
    QVERIFY(running.Claim());
    struct stat socket {};
    QCOMPARE(::stat(QFile::encodeName(name).constData(), &socket), 0);
    QVERIFY(S_ISSOCK(socket.st_mode));
    // 077 masks the bits of the group and of others. With the folder at 0755 or 01777 none may be
    // set; at 0700 the folder keeps others out, so the socket's own bits are not checked.
    if (folderMode != 0700) QCOMPARE(socket.st_mode & 077, 0u);
    // The tighter mode must not shut out the same user: a later copy still has to find the running
    // one.
    QVERIFY(!SingleInstance(name).Claim());
  }

  void theSocketIsNamedAfterTheUserInTheRuntimeFolder() {
    // The user id is part of the name, so two users get different names even with the same runtime
    // folder.
    QCOMPARE(SingleInstance::DefaultName(),
             QDir(qEnvironmentVariable("XDG_RUNTIME_DIR"))
                 .filePath(QStringLiteral("tidewire-%1").arg(::getuid())));
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::ReaderAppTest)
#include "ReaderAppTest.moc"
