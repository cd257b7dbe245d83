// "Options": the volume list, and moving the data folder to a storage card and back after the
// user said Yes, with what happens when the answer is No, the volume is the same, a refresh runs
// or the card went away; then the automatic updates and the store-wide interval.

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "AppOptions.h"
#include "Channel.h"
#include "ChannelStore.h"
#include "DialogTestSupport.h"
#include "FakeVolumes.h"
#include "FolderLock.h"
#include "IntervalBox.h"
#include "Options.h"
#include "OptionsDialog.h"
#include "ShellFakes.h"
#include "StorageLayout.h"
#include "TempDir.h"
#include "UiTestMain.h"
#include "VolumeList.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

// A store whose data folder holds a channels file and one channel's files, in main memory.
struct DataOnVolumes {
  // The arguments are the cards to plug in besides main memory. The layout is built from volumes
  // and from the options inside store, so both members must stay declared above it: members are
  // constructed in declaration order, whatever the initializer list says.
  explicit DataOnVolumes(std::vector<std::u16string> cards = {u"Card"})
      : volumes(std::move(cards)), layout(volumes, store.Options()) {
    // The options still hold their defaults here, so this is the folder in main memory that
    // MainData() names.
    const fs::path folder = *layout.DataFolder();
    test::WriteFileBytes(folder / "TWChannels.opml", "<opml version=\"1.0\"/>");
    test::WriteFileBytes(folder / "Channel1.xml", "<rss/>");
    fs::create_directories(folder / "Channel1");
    // One file lies a level deeper, so a move that took just the top of the folder would fail
    // HoldsTheData().
    test::WriteFileBytes(folder / "Channel1/Story0.htm", "<p>story</p>");
    auto category = std::make_unique<Category>(OptionalText(u"News"));
    // The store's category and the fixture share this channel, so a status set through
    // data.channel is what the dialog finds when it goes through the store.
    category->AppendChannel(channel);
    store.categories.push_back(std::move(category));
  }

  // The lambda captures the fixture and reads workersRunning at the time of the call, so a test
  // may set the flag after taking a context. The fixture must outlive each dialog made from it.
  DialogContext Context() {
    return {store, layout, messages, kDesktopPlatform, [this] { return workersRunning; }};
  }
  // Both paths are put together by hand instead of asked from the layout, so that the tests can
  // hold the layout's answers against them.
  fs::path MainData() const { return volumes.MainDocuments() / "TWChannelsData"; }
  fs::path CardData() const { return volumes.CardDocuments(u"Card") / "TWChannelsData"; }

  test::FakeVolumes volumes;
  ChannelStore store;
  StorageLayout layout;
  test::RecordingMessageBoxes messages;
  std::shared_ptr<Channel> channel = std::make_shared<Channel>();
  bool workersRunning = false;
};

// The contents must stay the same as those the constructor writes. Other files in the folder are
// not looked at, so a link left lying there does not matter.
bool HoldsTheData(const fs::path& folder) {
  return test::ReadFileBytes(folder / "TWChannels.opml") == "<opml version=\"1.0\"/>" &&
         test::ReadFileBytes(folder / "Channel1.xml") == "<rss/>" &&
         test::ReadFileBytes(folder / "Channel1/Story0.htm") == "<p>story</p>";
}

// The volume the options file names: a move is written there at once, not on the way out, or a
// crash would send the next start to the emptied folder.
std::u16string WrittenVolume(const DataOnVolumes& data) {
  AppOptions written;
  // The marker is no volume's name. If the options file is missing or has no volume in it, the
  // marker remains and the comparison fails; a default of main memory could pass for a written
  // one.
  written.StorageVolume = u"(not read)";
  ReadOptions(written, data.volumes);
  return written.StorageVolume;
}

// The list is found by its object name. The result is dereferenced unchecked, so renaming the
// widget in the dialog crashes these tests instead of failing them.
VolumeList& VolumeListOf(OptionsDialog& dialog) {
  return *dialog.findChild<VolumeList*>(QStringLiteral("volumes"));
}

// Opens the dialog, steps through the volume list with the arrow keys and presses Done.
void ChooseAndDone(DataOnVolumes& data, int steps) {
  // A positive count presses Right, a negative one Left, and 0 leaves the selection alone: with
  // one card, 1 goes from main memory to the card and -1 back. The message boxes are recorded and
  // answered by the fixture, so nothing waits for a user.
  OptionsDialog dialog(data.Context());
  dialog.show();
  // By default a failed check in here returns from this helper only, and the calling test goes on
  // to its own checks.
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  VolumeList& list = VolumeListOf(dialog);
  for (int step = 0; step < std::abs(steps); ++step)
    QTest::keyClick(&list, steps > 0 ? Qt::Key_Right : Qt::Key_Left);
  QVERIFY(test::ClickSoftKey(dialog, QStringLiteral("Done")));
  // Done closes the dialog as accepted even if the move was declined or refused; callers tell the
  // outcomes apart by the messages, the option and the files.
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

}  // namespace

// Each test builds its own DataOnVolumes, so none depends on another. In the recorded messages the
// question comes first, at index 0, and a warning or error about the move follows at index 1.
class OptionsDialogTest : public QObject {
  Q_OBJECT

private slots:
  // A volume is stored as a backslash and the card's name, a lone backslash being main memory. The
  // expected index counts main memory as 0 and then the cards in the order given; a name that
  // matches no card exactly falls back to 0.
  void theListShowsMainMemoryThenTheCardsWithTheCurrentOneSelected_data() {
    QTest::addColumn<QString>("storageVolume");
    QTest::addColumn<int>("selected");
    QTest::newRow("main memory") << QStringLiteral("\\") << 0;
    QTest::newRow("the card") << QStringLiteral("\\SD Card") << 1;
    QTest::newRow("the second card") << QStringLiteral("\\Backup") << 2;
    QTest::newRow("letter case counts") << QStringLiteral("\\sd card") << 0;
    QTest::newRow("a card not present") << QStringLiteral("\\Gone") << 0;
  }

  void theListShowsMainMemoryThenTheCardsWithTheCurrentOneSelected() {
    QFETCH(QString, storageVolume);
    DataOnVolumes data({u"SD Card", u"Backup"});
    // Set before the dialog is built, because the list is read below without the dialog being
    // shown.
    data.store.Options().StorageVolume = storageVolume.toStdU16String();
    OptionsDialog dialog(data.Context());
    const VolumeList& list = VolumeListOf(dialog);
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.itemText(0), QStringLiteral("Main Memory"));
    QCOMPARE(list.itemText(1), QStringLiteral("SD Card"));
    QCOMPARE(list.itemText(2), QStringLiteral("Backup"));
    QTEST(list.currentIndex(), "selected");
  }

  void movesTheDataToACardAndBack() {
    DataOnVolumes data;
    data.messages.answer = MessageAnswer::Yes;
    ChooseAndDone(data, 1);

    QCOMPARE(data.messages.shown.size(), std::size_t(1));
    const test::ShownMessage& question = data.messages.shown[0];
    QCOMPARE(question.caption, QStringLiteral("Tidewire"));
    QCOMPARE(question.text, QStringLiteral("Do you want to move the channels data to Card?"));
    QCOMPARE(question.icon, MessageIcon::Question);
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    QCOMPARE(data.store.Options().StorageVolume, std::u16string(u"\\Card"));
    // Checked apart from the option in memory, which could be right while the file still named the
    // old volume.
    QCOMPARE(WrittenVolume(data), std::u16string(u"\\Card"));
    QVERIFY(HoldsTheData(data.CardData()));
    QVERIFY(!fs::exists(data.MainData()));
    // The layout was not told of the move by the test: its paths follow the volume option.
    QCOMPARE(data.layout.ChannelsFilePath(), data.CardData() / "TWChannels.opml");

    // The new dialog starts on the card, at index 1, so one step left reaches main memory. The
    // messages are not cleared in between, which is why the second question is found at index 1.
    ChooseAndDone(data, -1);
    QCOMPARE(data.messages.shown.size(), std::size_t(2));
    QCOMPARE(data.messages.shown[1].text,
             QStringLiteral("Do you want to move the channels data to Main Memory?"));
    QCOMPARE(data.store.Options().StorageVolume, std::u16string(u"\\"));
    QCOMPARE(WrittenVolume(data), std::u16string(u"\\"));
    QVERIFY(HoldsTheData(data.MainData()));
    QVERIFY(!fs::exists(data.CardData()));
    QCOMPARE(data.layout.ChannelsFilePath(), data.MainData() / "TWChannels.opml");
  }

  void answeringNoMovesNothing() {
    DataOnVolumes data;
    data.messages.answer = MessageAnswer::No;
    ChooseAndDone(data, 1);
    QCOMPARE(data.messages.shown.size(), std::size_t(1));
    QCOMPARE(data.store.Options().StorageVolume, std::u16string(u"\\"));
    QVERIFY(HoldsTheData(data.MainData()));
    QVERIFY(!fs::exists(data.CardData()));
  }

  void theVolumeAlreadySetAsksNothing() {
    DataOnVolumes data;
    data.messages.answer = MessageAnswer::Yes;
    ChooseAndDone(data, 0);
    // The prepared answer is Yes, so a question asked needlessly would show up here.
    QVERIFY(data.messages.shown.empty());
    QVERIFY(HoldsTheData(data.MainData()));
  }

  void automaticUpdatesAndTheirIntervalAreSetHere() {
    DataOnVolumes data;
    QVERIFY(!data.store.autoUpdate);
    OptionsDialog dialog(data.Context());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto& autoUpdate = *dialog.findChild<QCheckBox*>(QStringLiteral("autoUpdate"));
    auto& interval = *dialog.findChild<IntervalBox*>();
    QCOMPARE(interval.Number().value(), 1);
    QCOMPARE(interval.Units().currentText(), QStringLiteral("Hours"));
    QCOMPARE(interval.Units().count(), 3);
    // Greyed while there are no automatic updates to time.
    QVERIFY(!interval.isEnabled());
    // The click lands near the left edge, on the box itself. A check box can be wider than its
    // label, and a click in the blank space beyond the label does not toggle it.
    QTest::mouseClick(&autoUpdate, Qt::LeftButton, {}, QPoint(6, autoUpdate.height() / 2));
    QVERIFY(interval.isEnabled());
    interval.Number().setValue(30);
    // Index 0 is minutes, so the store must end up with 30 and Minutes in place of the 1 hour
    // shown at first.
    interval.Units().setCurrentIndex(0);
    QVERIFY(test::ClickSoftKey(dialog, QStringLiteral("Done")));
    QVERIFY(data.store.autoUpdate);
    QCOMPARE(data.store.updateValue, 30);
    QCOMPARE(data.store.updateUnit, UpdateUnit::Minutes);

    OptionsDialog again(data.Context());
    again.show();
    QVERIFY(again.findChild<QCheckBox*>(QStringLiteral("autoUpdate"))->isChecked());
    // A changed unit followed by Cancel must leave the store at the minutes saved by the first
    // dialog.
    again.findChild<IntervalBox*>()->Units().setCurrentIndex(2);
    QVERIFY(test::ClickSoftKey(again, QStringLiteral("Cancel")));
    QCOMPARE(data.store.updateUnit, UpdateUnit::Minutes);
  }

  void cancelMovesNothing() {
    DataOnVolumes data;
    data.messages.answer = MessageAnswer::Yes;
    OptionsDialog dialog(data.Context());
    dialog.show();
    QTest::keyClick(&VolumeListOf(dialog), Qt::Key_Right);
    QVERIFY(test::ClickSoftKey(dialog, QStringLiteral("Cancel")));
    // Choosing another volume asks nothing by itself; the question belongs to Done.
    QVERIFY(data.messages.shown.empty());
    QCOMPARE(data.store.Options().StorageVolume, std::u16string(u"\\"));
  }

  // Workers write into the data folder and look it up from the volume while they run.
  void nothingMovesWhileARefreshOrADownloadRuns_data() {
    QTest::addColumn<int>("worker");
    QTest::newRow("refresh of all channels") << 0;
    QTest::newRow("podcast download") << 1;
    QTest::newRow("refresh of one channel") << 2;
  }

  void nothingMovesWhileARefreshOrADownloadRuns() {
    QFETCH(int, worker);
    DataOnVolumes data;
    data.messages.answer = MessageAnswer::Yes;
    // The shell asks the engine and the podcast download; the third is seen on the channel.
    data.workersRunning = worker != 2;
    // Here workersRunning stays false, so the channel's own status is the one sign of work in
    // progress.
    if (worker == 2) data.channel->status = ChannelStatus::Updating;
    ChooseAndDone(data, 1);
    // The user is asked first and the running work is reported after the Yes, hence two messages.
    QCOMPARE(data.messages.shown.size(), std::size_t(2));
    QCOMPARE(data.messages.shown[1].icon, MessageIcon::Warning);
    QVERIFY(data.messages.shown[1].text.contains(QStringLiteral("cannot be moved while")));
    QCOMPARE(data.store.Options().StorageVolume, std::u16string(u"\\"));
    QVERIFY(HoldsTheData(data.MainData()));
    QVERIFY(!fs::exists(data.CardData()));
  }

  // A link is no file of ours to copy: it stays, and the user is told where.
  void filesThatStayBehindAreReported() {
    DataOnVolumes data;
    data.messages.answer = MessageAnswer::Yes;
    fs::create_symlink("/etc/hostname", data.MainData() / "link");
    ChooseAndDone(data, 1);
    QCOMPARE(data.messages.shown.size(), std::size_t(2));
    QCOMPARE(data.messages.shown[1].icon, MessageIcon::Warning);
    QCOMPARE(data.messages.shown[1].text,
             QStringLiteral("Some files could not be moved to Card and are still in '%1'.")
                 .arg(QString::fromStdString(data.MainData().string())));
    // A file left behind does not undo the move: the card becomes the volume, in memory and in the
    // file.
    QCOMPARE(data.store.Options().StorageVolume, std::u16string(u"\\Card"));
    QCOMPARE(WrittenVolume(data), std::u16string(u"\\Card"));
    QVERIFY(HoldsTheData(data.CardData()));
    // is_symlink looks at the link itself, so the check does not depend on the link's target
    // existing.
    QVERIFY(fs::is_symlink(data.MainData() / "link"));
  }

  // Without its channels file the card would greet the user as a new one at the next start.
  void aCardThatDoesNotTakeTheChannelsFileIsNotSwitchedTo() {
    DataOnVolumes data;
    data.messages.answer = MessageAnswer::Yes;
    // A directory with something in it takes the channels file's place on the card, so the file
    // can neither be written there nor replace it.
    fs::create_directories(data.CardData() / "TWChannels.opml/in the way");
    ChooseAndDone(data, 1);
    QCOMPARE(data.messages.shown.size(), std::size_t(2));
    QCOMPARE(data.messages.shown[1].icon, MessageIcon::Error);
    QCOMPARE(data.store.Options().StorageVolume, std::u16string(u"\\"));
    QCOMPARE(data.layout.ChannelsFilePath(), data.MainData() / "TWChannels.opml");
    QCOMPARE(test::ReadFileBytes(data.MainData() / "TWChannels.opml"),
             std::string("<opml version=\"1.0\"/>"));
  }

  // The command-line program must find the moved data locked, and the emptied folder free.
  void theReadersLockGoesWithTheData() {
    DataOnVolumes data;
    data.messages.answer = MessageAnswer::Yes;
    FolderLock readerLock(data.MainData());
    QVERIFY(readerLock.Held());
    // ChooseAndDone() makes its own context without a lock, so the dialog is driven by hand here.
    DialogContext context = data.Context();
    context.folderLock = &readerLock;
    OptionsDialog dialog(context);
    dialog.show();
    QTest::keyClick(&VolumeListOf(dialog), Qt::Key_Right);
    QVERIFY(test::ClickSoftKey(dialog, QStringLiteral("Done")));

    QVERIFY(HoldsTheData(data.CardData()));
    QVERIFY(readerLock.Held());
    // A second lock on the card's folder is refused, which shows that readerLock now holds that
    // folder and not just any.
    QCOMPARE(FolderLock(data.CardData()).State(), FolderLockState::InUse);
    QVERIFY(!fs::exists(data.MainData()));
  }

  // The command-line program holds the lock of a data folder it works on.
  void aDataFolderInUseOnTheCardIsNotMovedInto() {
    DataOnVolumes data;
    data.messages.answer = MessageAnswer::Yes;
    fs::create_directories(data.CardData());
    // Held by this same process, yet it counts as another holder because it is a separate lock
    // object from any the dialog uses. It must live until Done has been pressed.
    const FolderLock otherProgram(data.CardData());
    QVERIFY(otherProgram.Held());
    ChooseAndDone(data, 1);
    QCOMPARE(data.messages.shown.size(), std::size_t(2));
    QVERIFY(data.messages.shown[1].text.contains(QStringLiteral("another program")));
    QCOMPARE(data.store.Options().StorageVolume, std::u16string(u"\\"));
    QVERIFY(HoldsTheData(data.MainData()));
    // The folder itself was created above, so its existence proves nothing; the absence of the
    // channels file does.
    QVERIFY(!fs::exists(data.CardData() / "TWChannels.opml"));
  }

  void aCardTakenOutWhileTheDialogIsOpenKeepsTheDataWhereItIs() {
    DataOnVolumes data;
    data.messages.answer = MessageAnswer::Yes;
    OptionsDialog dialog(data.Context());
    dialog.show();
    QTest::keyClick(&VolumeListOf(dialog), Qt::Key_Right);
    // The card goes after it was selected and before Done, so the question is still asked and the
    // error follows the Yes.
    data.volumes.Remove(u"Card");
    QVERIFY(test::ClickSoftKey(dialog, QStringLiteral("Done")));
    QCOMPARE(data.messages.shown.size(), std::size_t(2));
    QCOMPARE(data.messages.shown[1].icon, MessageIcon::Error);
    QVERIFY(data.messages.shown[1].text.contains(QString::fromStdString(data.MainData().string())));
    QCOMPARE(data.store.Options().StorageVolume, std::u16string(u"\\"));
    QVERIFY(HoldsTheData(data.MainData()));
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::OptionsDialogTest)
#include "OptionsDialogTest.moc"
