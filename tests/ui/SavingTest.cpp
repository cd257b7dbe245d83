// The reader saves while it runs: each kind of change reaches the channels file or the stored feed
// a moment later without the program ending, a burst of changes makes one save, a save that fails
// says so once and loses nothing, and the options are written the moment they change.

#include <sys/stat.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "AppOptions.h"
#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "ChannelPropertiesDialog.h"
#include "CommandIds.h"
#include "HeadlinesScreen.h"
#include "Options.h"
#include "OptionsDialog.h"
#include "OwnerDrawnList.h"
#include "SaveSchedule.h"
#include "ScopedWriteFault.h"
#include "UiTestMain.h"
#include "WizardDriver.h"
#include "WizardFrame.h"
#include "WizardPage.h"

namespace tw {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::CategoryOutline;
using test::ChannelOutline;
using test::ChannelsOpml;
using test::RssFeed;

// Index of the wizard page with the address field, reached by pressing 2 on the first page.
constexpr int kAddressPage = 2;

// Two channels with stored feeds, Alpha (three new items) and Beta (two).
struct SavingReader : test::Reader {
  // The delay has to be set before Open(), which builds the objects that schedule the saves. The
  // short default keeps the waits brief; a test that needs several changes within one countdown
  // passes a longer one.
  explicit SavingReader(std::chrono::milliseconds delay = 50ms) {
    saveDelay = delay;
    WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 1, .title = "Alpha", .items = 3, .newItems = 3}) +
                    ChannelOutline({.id = 2, .title = "Beta", .items = 2, .newItems = 2}))));
    WriteStoredFeed(1, RssFeed("Alpha", 3));
    WriteStoredFeed(2, RssFeed("Beta", 2));
    Open();
  }

  bool Run(int command) { return window->RunCommand(command); }
  SaveSchedule& Saving() { return objects->Saving(); }
  std::string ChannelsFile() const { return test::ReadFileBytes(DataFolder() / "TWChannels.opml"); }
  bool ChannelsFileHas(const std::string& text) const {
    return ChannelsFile().find(text) != std::string::npos;
  }
  // The new-item count that the channels file holds for the channel; -1 without one.
  int SavedNewItems(int id) const {
    // "[^>]*" keeps the match inside one tag, so the count found belongs to the channel with this
    // ID. The space before ID keeps out attributes whose names merely end in those letters.
    const std::regex channel(" ID=\"" + std::to_string(id) + "\"[^>]* newItemCount=\"([0-9]+)\"");
    const std::string bytes = ChannelsFile();
    std::smatch found;
    return std::regex_search(bytes, found, channel) ? std::stoi(found[1].str()) : -1;
  }
  // "y" or "n" for each item of Alpha's stored feed, in file order; "" for an item not marked.
  std::string AlphaFlags() const {
    // The mark is optional in the pattern, so an item without it is still matched. Its second
    // group is then empty, which is not "yes", and the item counts as 'n'.
    static const std::regex kItem("<item( tw_wasRead=\"(yes|no)\")?");
    const std::string bytes = test::ReadFileBytes(DataFolder() / "Channel1.xml");
    std::string flags;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), kItem);
         it != std::sregex_iterator(); ++it) {
      flags += (*it)[2] == "yes" ? 'y' : 'n';
    }
    return flags;
  }
  // Opening reads the stored feed, which is a change of its own: its save is over on return, so
  // that what follows has to start the next one.
  void OpenAlpha() {
    TapRow(0);
    QTRY_COMPARE(window->CurrentScreen(), ScreenId::Headlines);
    QTRY_VERIFY(!objects->Saving().Pending());
  }
  // Goes back to the headlines first when another item is still open, so calls can follow one
  // another. Opening the item is what marks it read.
  void ReadAlphaItem(int row) {
    if (window->CurrentScreen() != ScreenId::Headlines) Run(kCommandBack);
    test::TapListRow(objects->Headlines().List(), row);
    QTRY_COMPARE(window->CurrentScreen(), ScreenId::Item);
  }
};

// The inode number, or 0 when the file cannot be examined. A new file put in place of the old one
// has another inode, so an unchanged number tells that the file was not replaced in between.
ino_t FileIdentity(const fs::path& file) {
  struct stat status {};
  return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

// One case of the table: make carries out the change through the user interface, and saved tells
// from the files on disk whether it has arrived. The second has to be false before the first has
// run.
struct Change {
  const char* name;
  std::function<void(SavingReader&)> make;
  std::function<bool(const SavingReader&)> saved;
};

// Each case runs on a fresh reader, so the cases do not build on each other and may stand in any
// order. Those about items open Alpha first, which also waits for the save that opening causes.
const Change kChanges[] = {
    {"a channel added",
     [](SavingReader& reader) {
       // The handler is given along with the action that opens the wizard, because the command
       // does not return while the modal dialog is up.
       test::WhenModal<WizardFrame>(
           [](WizardFrame& frame) {
             QTest::keyClick(frame.Page(0)->findChild<QListWidget*>(), Qt::Key_2);
             QTRY_COMPARE(frame.CurrentPage(), kAddressPage);
             frame.Page(kAddressPage)
                 ->findChildren<QLineEdit*>()
                 .at(0)
                 ->setText(QStringLiteral("https://added.example/rss"));
             QVERIFY(test::PressSoftKey(frame, "Finish"));
           },
           [&reader] { reader.Run(kCommandNew); });
     },
     [](const SavingReader& reader) {
       return reader.ChannelsFileHas("xmlUrl=\"https://added.example/rss\"");
     }},
    {"a channel deleted",
     [](SavingReader& reader) {
       // The answer has to be set before the command runs, since the question is asked and
       // answered within it.
       reader.messages.answer = MessageAnswer::Yes;
       reader.Category().List().SelectRow(1);
       reader.Run(kCommandDeleteChannel);
     },
     [](const SavingReader& reader) { return !reader.ChannelsFileHas("Beta"); }},
    {"a channel's properties edited",
     [](SavingReader& reader) {
       // Row 1 is Beta, so the new title can be told from the name of the other channel.
       reader.Category().List().SelectRow(1);
       test::WhenModal<ChannelPropertiesDialog>(
           [](ChannelPropertiesDialog& dialog) {
             dialog.findChild<QLineEdit*>(QStringLiteral("channelTitle"))
                 ->setText(QStringLiteral("Beta Renamed"));
             QVERIFY(test::Press(*dialog.SoftKeysBar(), QStringLiteral("Done")));
           },
           [&reader] { reader.Run(kCommandChannelProperties); });
     },
     [](const SavingReader& reader) { return reader.ChannelsFileHas("text=\"Beta Renamed\""); }},
    {"an item read",
     [](SavingReader& reader) {
       reader.OpenAlpha();
       reader.ReadAlphaItem(0);
     },
     [](const SavingReader& reader) {
       // Reading changes two files: the mark goes into the stored feed, and the count in the
       // channels file falls from 3 to 2. Both have to arrive.
       return reader.AlphaFlags() == "ynn" && reader.SavedNewItems(1) == 2;
     }},
    {"Mark All on the headlines screen",
     [](SavingReader& reader) {
       reader.OpenAlpha();
       reader.Run(kCommandMarkAllRead);
     },
     [](const SavingReader& reader) { return reader.AlphaFlags() == "yyy"; }},
    {"New Headlines Only",
     [](SavingReader& reader) {
       reader.OpenAlpha();
       reader.Run(kCommandNewHeadlinesOnly);
     },
     [](const SavingReader& reader) { return reader.ChannelsFileHas("newHeadlines=\"yes\""); }},
    {"a sort order",
     [](SavingReader& reader) {
       reader.OpenAlpha();
       reader.Run(kCommandSortByDate);
     },
     [](const SavingReader& reader) { return reader.ChannelsFileHas("sortBy=\"1\""); }},
    {"one headline marked read",
     [](SavingReader& reader) {
       reader.OpenAlpha();
       // The headline is selected and marked without being opened, so the mark lands on the second
       // item alone: "nyn".
       reader.objects->Headlines().List().SelectRow(1);
       reader.Run(kCommandMarkItem);
     },
     [](const SavingReader& reader) {
       return reader.AlphaFlags() == "nyn" && reader.SavedNewItems(1) == 2;
     }},
    {"automatic updates in Options",
     [](SavingReader& reader) {
       test::WhenModal<OptionsDialog>(
           [](OptionsDialog& dialog) {
             dialog.findChild<QCheckBox*>(QStringLiteral("autoUpdate"))->setChecked(true);
             QVERIFY(test::Press(*dialog.SoftKeysBar(), QStringLiteral("Done")));
           },
           [&reader] { reader.Run(kCommandOptions); });
     },
     [](const SavingReader& reader) { return reader.ChannelsFileHas("autoUpdate=\"yes\""); }},
};

}  // namespace

class SavingTest : public QObject {
  Q_OBJECT

private slots:
  void eachChangeIsSavedWhileTheProgramRuns_data() {
    // The row carries an index into kChanges, because an int can be a test column as it is, while
    // a Change would first have to be made known to Qt's type system.
    QTest::addColumn<int>("change");
    for (int at = 0; at < static_cast<int>(std::size(kChanges)); ++at) {
      QTest::newRow(kChanges[at].name) << at;
    }
  }

  void eachChangeIsSavedWhileTheProgramRuns() {
    QFETCH(int, change);
    SavingReader reader;
    // Without this check a case whose condition already holds at the start would pass with no save
    // at all.
    QVERIFY(!kChanges[change].saved(reader));
    kChanges[change].make(reader);
    // Checked straight after the change: the save is scheduled and not yet carried out, which
    // gives the countdown its meaning.
    QVERIFY(reader.Saving().Pending());
    QTRY_VERIFY(kChanges[change].saved(reader));
    // The store is still open, so the save came from the schedule and not from closing the
    // program.
    QVERIFY(reader.objects->StoreOpen());
    // Question boxes are allowed, since deleting a channel asks first; an error box means that a
    // save failed.
    for (const test::ShownMessage& shown : reader.messages.shown) {
      QVERIFY2(shown.icon != MessageIcon::Error, qPrintable(shown.text));
    }
  }

  // The countdown starts with the first change and the changes made meanwhile join its save;
  // nothing is written again until the next change.
  void aBurstOfChangesIsOneSave() {
    // Longer than the usual delay, so that opening and reading two items fits into one countdown.
    SavingReader reader(300ms);
    reader.OpenAlpha();
    reader.ReadAlphaItem(0);
    reader.ReadAlphaItem(1);
    QVERIFY(reader.Saving().Pending());
    // Both items are read but the file still shows neither, so the wait below sees them arrive
    // together.
    QCOMPARE(reader.AlphaFlags(), std::string("nnn"));
    QTRY_COMPARE(reader.AlphaFlags(), std::string("yyn"));
    const ino_t saved = FileIdentity(reader.DataFolder() / "TWChannels.opml");
    QVERIFY(!reader.Saving().Pending());
    // Three times the delay: a second save left over from the burst would have happened by then
    // and replaced the file.
    QTest::qWait(900);
    QCOMPARE(FileIdentity(reader.DataFolder() / "TWChannels.opml"), saved);
  }

  // A full disk: the first failed save says so, the next ones do not, and once there is room the
  // next save writes everything, the marks made meanwhile included. A failure after that is said
  // again.
  void aFailedSaveIsSaidOnceAndLosesNothing() {
    SavingReader reader;
    reader.OpenAlpha();
    const std::string failed = "Failed to save Channels file '" +
                               (reader.DataFolder() / "TWChannels.opml").string() + "'.";
    {
      // Writes to the data folder fail until the end of the block, where the fault is taken away
      // again.
      const test::ScopedWriteFault full(reader.DataFolder(), 0);
      reader.ReadAlphaItem(0);
      QTRY_COMPARE(reader.messages.shown.size(), std::size_t(1));
      QCOMPARE(reader.messages.shown[0].text.toStdString(), failed);
      QCOMPARE(reader.messages.shown[0].icon, MessageIcon::Error);
      reader.ReadAlphaItem(1);
      // Waits for the second attempt to be over, so that the unchanged message count really covers
      // another failed save.
      QTRY_VERIFY(!reader.Saving().Pending());
      QCOMPARE(reader.messages.shown.size(), std::size_t(1));
      // The failed saves have left the stored feed as it was: no mark has reached it.
      QCOMPARE(reader.AlphaFlags(), std::string("nnn"));
    }
    // One more change starts the save that now succeeds. It writes the two earlier marks as well,
    // hence "yyy" and a count of 3 - 3 = 0.
    reader.ReadAlphaItem(2);
    QTRY_COMPARE(reader.AlphaFlags(), std::string("yyy"));
    QCOMPARE(reader.SavedNewItems(1), 0);

    const test::ScopedWriteFault full(reader.DataFolder(), 0);
    // Back to the headlines, so that the command applies to the whole list; marking all unread is
    // a change to be saved, and its failure is the second message.
    reader.Run(kCommandBack);
    reader.Run(kCommandMarkAllUnread);
    QTRY_COMPARE(reader.messages.shown.size(), std::size_t(2));
  }

  void aTextSizeIsWrittenToTheOptionsAtOnce() {
    SavingReader reader;
    reader.OpenAlpha();
    reader.ReadAlphaItem(0);
    QVERIFY(reader.Run(kCommandTextLargest));
    AppOptions written;
    // Set to a value other than the expected one, so the 4 compared below must have come out of
    // the file.
    written.TextSize = 0;
    QVERIFY(ReadOptions(written, test::FolderVolumes(reader.documents.Path())));
    QCOMPARE(written.TextSize, 4u);

    // The message is expected directly after the command, without a wait: options do not go
    // through the delayed schedule.
    const test::ScopedWriteFault full(OptionsFilePath()->parent_path(), 0);
    QVERIFY(reader.Run(kCommandClearType));
    QCOMPARE(reader.messages.shown.size(), std::size_t(1));
    QCOMPARE(reader.messages.shown[0].text.toStdString(),
             "Failed to save the options file '" + OptionsFilePath()->string() + "'.");
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::SavingTest)
#include "SavingTest.moc"
