// The category screen's commands as a user gives them: opening a channel with and without its
// stored feed, Refresh All Channels and Stop Refresh against a server on 127.0.0.1, Download,
// Delete and Mark All (also of channels never opened), the Menu popup's states, and the way out
// while a refresh runs.

#include <QAction>
#include <QMenu>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <string>

#include "CategoryCommands.h"
#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "CommandIds.h"
#include "HeadlinesScreen.h"
#include "LocalHttpServer.h"
#include "OwnerDrawnList.h"
#include "ProgressBar.h"
#include "RefreshEngine.h"
#include "SaveSchedule.h"
#include "ScopedWriteFault.h"
#include "SoftKeyBar.h"
#include "UiTestMain.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

using test::CategoryOutline;
using test::ChannelOutline;
using test::ChannelsOpml;
using test::RssFeed;

using namespace std::chrono_literals;

// Image numbers as the tests read them from a row. In the cases below a 404 leaves a row at 2,
// while a refresh that is stopped brings it back to 0.
constexpr int kIdleIcon = 0;
constexpr int kUpdatingIcon = 1;
constexpr int kFailedIcon = 2;

// Only builds the path, so ID 7 gives Channel7.xml in the data folder. The file need not exist,
// which lets the tests also use it to check that no feed was stored.
fs::path StoredFeed(const test::Reader& reader, int id) {
  return reader.DataFolder() / ("Channel" + std::to_string(id) + ".xml");
}

// "y" or "n" for each item of the stored feed, in file order.
QString ReadFlags(const fs::path& storedFeed) {
  // An item without the attribute adds no letter, so the result can be shorter than the feed. A
  // stored feed of 5 items with 3 read gives "yyy", not "yyynn".
  static const std::regex kFlag("tw_wasRead=\"(yes|no)\"");
  // The bytes need a name of their own: the regex iterators point into this string, and a
  // temporary would be gone before the loop reads from it.
  const std::string bytes = test::ReadFileBytes(storedFeed);
  QString flags;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), kFlag);
       it != std::sregex_iterator(); ++it) {
    flags += (*it)[1] == "yes" ? 'y' : 'n';
  }
  return flags;
}

// "ID:items/new" of each channel, as the channels file on the disk holds them.
QStringList SavedCounts(const test::Reader& reader) {
  // The two counts must stand side by side in this order, and [^>]* keeps a match inside one
  // element. The result puts items first, "2:5/0" for 5 items and none new, while the rows on the
  // screen put the new ones first, "0/5".
  static const std::regex kChannel(
      " ID=\"([0-9]+)\"[^>]* itemCount=\"([0-9]+)\" newItemCount=\"([0-9]+)\"");
  const std::string bytes = test::ReadFileBytes(reader.DataFolder() / "TWChannels.opml");
  QStringList counts;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), kChannel);
       it != std::sregex_iterator(); ++it) {
    counts << QString::fromStdString((*it)[1].str() + ":" + (*it)[2].str() + "/" + (*it)[3].str());
  }
  return counts;
}

// Keeps the requests that reach it waiting until the test opens it.
class Gate {
public:
  // Counts the request before it blocks, so a test can wait for Arrived() to reach 1 and know that
  // a download is held at that moment. Once the gate is open, later requests pass straight
  // through.
  void Wait() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    // Waiting releases the mutex, so Open and Arrived can take it meanwhile. The predicate covers
    // a gate opened beforehand and wakeups without cause. After 20 seconds the request goes on as
    // if the gate were open, so a forgotten gate cannot hold a server thread for good.
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
  }
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Counts all requests that have come to the gate so far, including those already let through,
  // not just the ones still waiting.
  int Arrived() {
    const std::lock_guard lock(mutex_);
    return arrived_;
  }

private:
  // Guards arrived_ and open_, which the server's handlers and the test use from different
  // threads.
  std::mutex mutex_;
  std::condition_variable changed_;
  int arrived_ = 0;
  // Goes from false to true once and never back, so opening the gate again, as the FeedServer
  // destructor may do, changes nothing.
  bool open_ = false;
};

// Feeds on 127.0.0.1; a held feed is answered once the gate opens.
class FeedServer {
public:
  FeedServer() = default;
  // Lets go of a request that is still held, so the server does not have to end while a handler
  // sits out the 20 seconds. Tests that never open the gate themselves rely on this.
  ~FeedServer() { gate.Open(); }

  // The handler keeps its own copy of the body and status, but reaches the gate and the counter
  // through this object, which must therefore outlive the server's work.
  void Serve(const std::string& path, std::string body, int status = 200, bool held = false) {
    server.Routes().Get(
        path, [this, body, status, held](const httplib::Request&, httplib::Response& response) {
          // Counted on arrival, before any wait at the gate, so a held request is already
          // included.
          ++requests;
          if (held) gate.Wait();
          response.status = status;
          response.set_content(body, "application/xml");
        });
  }
  void Start() { server.Start(); }
  std::string Url(const std::string& path) const { return server.Url(path); }

  Gate gate;
  // Atomic because the handlers add to it on the server's side while the test reads it.
  std::atomic<int> requests{0};

private:
  // Declared last so that it is destroyed first: its handlers use the gate and the counter, which
  // must still exist while the server ends.
  test::LocalHttpServer server;
};

// The row is a position in the list, which is sorted by title, and not a channel ID.
int IconOfRow(test::Reader& reader, int row) {
  return reader.Category().List().Rows().Row(row).image;
}

}  // namespace

// Each private slot is a test of its own with a fresh Reader. Where a FeedServer is used it is
// declared before the Reader, so the Reader goes first and its downloads never outlive the server.
// QCOMPARE and QVERIFY check what must hold as soon as a command returns; the QTRY forms run the
// event loop for what arrives later.
class CategoryCommandsTest : public QObject {
  Q_OBJECT

private slots:
  // Checks the states twice: first from CategoryMenuStates alone, for each selection without a
  // refresh and once with one running, then on the real popup with a refresh held at the server.
  void theMenuStatesFollowTheSelectionAndTheRunningRefresh() {
    for (const bool selected : {false, true}) {
      const MenuStates states = CategoryMenuStates(false, selected);
      for (const int command : {kCommandShowChannel, kCommandDownloadChannel, kCommandDeleteChannel,
                                kCommandChannelProperties}) {
        QCOMPARE(FindMenuState(states, command)->enabled, selected);
      }
      QCOMPARE(*FindMenuState(states, kCommandRefreshAll)->text, u"Refresh All Channels");
    }
    QCOMPARE(*FindMenuState(CategoryMenuStates(true, false), kCommandRefreshAll)->text,
             u"Stop Refresh");

    // The same on the popup, prepared as it opens.
    FeedServer feeds;
    // Held, so the refresh is sure to be still running when the popup is read for "Stop Refresh".
    feeds.Serve("/held.xml", RssFeed("Harbour", 1), 200, true);
    feeds.Start();
    test::Reader reader;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 1, .title = "Harbour", .url = feeds.Url("/held.xml")}))));
    reader.Open();
    // Starts as true so that the check for false proves that MenuText has written the value.
    bool enabled = true;
    QCOMPARE(reader.MenuText(kCommandDeleteChannel, &enabled), QStringLiteral("Delete Channel"));
    QVERIFY(!enabled);
    reader.Category().List().SelectRow(0);
    reader.MenuText(kCommandDeleteChannel, &enabled);
    QVERIFY(enabled);
    QVERIFY(reader.Window().RunCommand(kCommandRefreshAll));
    QCOMPARE(reader.MenuText(kCommandRefreshAll), QStringLiteral("Stop Refresh"));
    feeds.gate.Open();
    QTRY_VERIFY(!reader.objects->Engine().Running());
    QCOMPARE(reader.MenuText(kCommandRefreshAll), QStringLiteral("Refresh All Channels"));
  }

  // A filter that names a category no longer there shows nothing; the View popup names every
  // category, checks none of them, and All Categories brings every channel back.
  void theViewPopupChoosesTheCategoryAndNewChannelsOnly() {
    test::Reader reader;
    using test::ChannelOutline;
    reader.WriteChannelsFile(test::ChannelsOpml(
        test::CategoryOutline(
            "News", ChannelOutline({.id = 1, .title = "Harbour", .items = 2, .newItems = 1}) +
                        ChannelOutline({.id = 2, .title = "Weather"})) +
            test::CategoryOutline("Sport", ChannelOutline({.id = 3, .title = "Regatta"})),
        5));
    reader.Open();
    CategoryScreen& screen = reader.Category();
    // The filter is 5 while the only categories are 0 and 1, so no row matches and the list is
    // empty instead of falling back to all channels.
    QCOMPARE(test::Titles(screen.List()), QStringList());
    bool checked = true;
    reader.MenuText(kCommandAllCategories, nullptr, &checked);
    QVERIFY(!checked);
    QCOMPARE(reader.MenuText(kCommandFirstCategory), QStringLiteral("News"));
    // A category's command is the first one plus its index, so +1 stands for Sport, the second
    // category.
    QCOMPARE(reader.MenuText(kCommandFirstCategory + 1), QStringLiteral("Sport"));
    QMenu& popup = *reader.Window().SoftKeys()->RightPopup();
    QVERIFY(test::FindAction(popup, kCommandFirstCategory + 1)->isVisible());
    // The action for a third category exists in the popup but stays hidden, as the file has only
    // two.
    QVERIFY(!test::FindAction(popup, kCommandFirstCategory + 2)->isVisible());

    QVERIFY(reader.Window().RunCommand(kCommandFirstCategory + 1));
    QCOMPARE(test::Titles(screen.List()), QStringList({"Regatta"}));
    reader.MenuText(kCommandFirstCategory + 1, nullptr, &checked);
    QVERIFY(checked);
    QVERIFY(reader.Window().RunCommand(kCommandAllCategories));
    // -1 is the filter value for all categories.
    QCOMPARE(reader.Store().view.categoryFilter, -1);
    // Titles are sorted across the categories, so Regatta from Sport stands between the two
    // channels of News.
    QCOMPARE(test::Titles(screen.List()), QStringList({"Harbour", "Regatta", "Weather"}));

    QVERIFY(reader.Window().RunCommand(kCommandNewChannelsOnly));
    QCOMPARE(test::Titles(screen.List()), QStringList({"Harbour"}));
    reader.MenuText(kCommandNewChannelsOnly, nullptr, &checked);
    QVERIFY(checked);
    // The same command switches the filter off again, and all three channels return.
    QVERIFY(reader.Window().RunCommand(kCommandNewChannelsOnly));
    QCOMPARE(screen.List().RowCount(), 3);
  }

  // Everything is checked without waiting, since the stored feed is read within the tap. The feed
  // has 4 items with 1 read, so the row must change from the 9/9 of the channels file to 3/4.
  void openingAChannelWithAStoredFeedReadsItAndShowsItsHeadlines() {
    test::Reader reader;
    // The counts in the channels file are older than the stored feed.
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 1, .title = "Harbour", .items = 9, .newItems = 9}))));
    reader.WriteStoredFeed(1, RssFeed("Harbour", 4, 1));
    reader.Open();
    reader.TapRow(0);
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Headlines);
    QCOMPARE(reader.objects->Headlines().CurrentChannel(), reader.Category().ChannelAt(0));
    QCOMPARE(reader.Category().List().RowText(0, 1), QStringLiteral("3/4"));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  }

  // With nothing stored, the command only starts a download and returns. The headlines open by
  // themselves when the feed has come, and until then the category screen stays.
  void openingAChannelWithoutStoredFeedDownloadsItWithoutBlocking() {
    FeedServer feeds;
    feeds.Serve("/harbour.xml", RssFeed("Harbour", 3), 200, true);
    feeds.Start();
    test::Reader reader;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 1, .title = "Harbour", .url = feeds.Url("/harbour.xml")}))));
    reader.Open();
    reader.Category().List().SelectRow(0);
    QVERIFY(reader.Window().RunCommand(kCommandShowChannel));

    // The download waits at the server while the screens go on.
    QTRY_COMPARE(feeds.gate.Arrived(), 1);
    QTRY_COMPARE(IconOfRow(reader, 0), kUpdatingIcon);
    QTRY_VERIFY(reader.Category().StripShown());
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Category);
    // The wait cursor is set during this download and must be gone again once the headlines are
    // shown.
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);

    feeds.gate.Open();
    QTRY_COMPARE(reader.Window().CurrentScreen(), ScreenId::Headlines);
    QCOMPARE(reader.objects->Headlines().CurrentChannel(), reader.Category().ChannelAt(0));
    QCOMPARE(reader.Category().List().RowText(0, 1), QStringLiteral("3/3"));
    QCOMPARE(IconOfRow(reader, 0), kIdleIcon);
    QTRY_VERIFY(!reader.Category().StripShown());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(fs::exists(reader.DataFolder() / "Channel1.xml"));
  }

  // The channel has no stored feed either, but its error mark makes the tap open the headlines at
  // once instead of downloading.
  void aChannelMarkedWithErrorsOpensWithoutADownload() {
    FeedServer feeds;
    feeds.Serve("/harbour.xml", RssFeed("Harbour", 3));
    feeds.Start();
    test::Reader reader;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News",
        ChannelOutline(
            {.id = 1, .title = "Harbour", .url = feeds.Url("/harbour.xml"), .failed = true}))));
    reader.Open();
    reader.TapRow(0);
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Headlines);
    // A request that must not come cannot be waited for, so a mistaken download gets 50 ms to
    // reach the server before the counter is checked.
    QTest::qWait(50);
    QCOMPARE(feeds.requests.load(), 0);
  }

  // The three feeds end in three ways: one is answered, one gives a 404 and one is held. Holding
  // the last keeps the refresh running while the rows of the first two are checked. By title the
  // rows are Alpha 0, Beta 1 and Gamma 2.
  void refreshAllUpdatesTheRowsAsItGoesAndReadsStopRefreshMeanwhile() {
    FeedServer feeds;
    feeds.Serve("/a.xml", RssFeed("Alpha", 2));
    feeds.Serve("/b.xml", "gone", 404);
    feeds.Serve("/c.xml", RssFeed("Gamma", 5), 200, true);
    feeds.Start();
    test::Reader reader;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 1, .title = "Alpha", .url = feeds.Url("/a.xml")}) +
                    ChannelOutline({.id = 2, .title = "Beta", .url = feeds.Url("/b.xml")}) +
                    ChannelOutline({.id = 3, .title = "Gamma", .url = feeds.Url("/c.xml")}))));
    reader.Open();
    QVERIFY(reader.Window().RunCommand(kCommandRefreshAll));
    QCOMPARE(reader.MenuText(kCommandRefreshAll), QStringLiteral("Stop Refresh"));

    QTRY_COMPARE(reader.Category().List().RowText(0, 1), QStringLiteral("2/2"));
    // The 404 marks only its own row. The refresh goes on to Gamma, which the next check finds
    // updating.
    QTRY_COMPARE(IconOfRow(reader, 1), kFailedIcon);
    QTRY_COMPARE(IconOfRow(reader, 2), kUpdatingIcon);
    QVERIFY(reader.Category().StripShown());
    QCOMPARE(reader.objects->Engine().Running(), true);

    feeds.gate.Open();
    QTRY_COMPARE(reader.Category().List().RowText(2, 1), QStringLiteral("5/5"));
    QTRY_VERIFY(!reader.objects->Engine().Running());
    QCOMPARE(IconOfRow(reader, 2), kIdleIcon);
    QTRY_VERIFY(!reader.Category().StripShown());
    QCOMPARE(reader.MenuText(kCommandRefreshAll), QStringLiteral("Refresh All Channels"));
  }

  // The gate stays shut for the whole test. The refresh must therefore end because it was stopped
  // and not because the server answered: the QTRY checks give up after 5 seconds by default, well
  // before the gate's 20.
  void stopRefreshEndsTheRunningRefreshAndLeavesTheChannelAsItWas() {
    FeedServer feeds;
    feeds.Serve("/a.xml", RssFeed("Alpha", 2), 200, true);
    feeds.Serve("/b.xml", RssFeed("Beta", 2));
    feeds.Start();
    test::Reader reader;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 1, .title = "Alpha", .url = feeds.Url("/a.xml")}) +
                    ChannelOutline({.id = 2, .title = "Beta", .url = feeds.Url("/b.xml")}))));
    reader.Open();
    reader.Window().RunCommand(kCommandRefreshAll);
    QTRY_COMPARE(feeds.gate.Arrived(), 1);
    QTRY_COMPARE(IconOfRow(reader, 0), kUpdatingIcon);

    // While a refresh runs, the command that started it stops it.
    QVERIFY(reader.Window().RunCommand(kCommandRefreshAll));
    QVERIFY(reader.objects->Engine().StopAsked());
    QTRY_VERIFY(!reader.objects->Engine().Running());
    // The request to stop is cleared when the run ends; left set, it could affect the next
    // refresh.
    QVERIFY(!reader.objects->Engine().StopAsked());
    QTRY_COMPARE(IconOfRow(reader, 0), kIdleIcon);
    // Both counts are still empty: Alpha's held answer was not taken over, and Beta was not
    // refreshed after the stop.
    QCOMPARE(test::Counts(reader.Category().List()), QStringList({"", ""}));
    QCOMPARE(reader.MenuText(kCommandRefreshAll), QStringLiteral("Refresh All Channels"));
    QTRY_VERIFY(!reader.Category().StripShown());
  }

  void downloadChannelRefreshesTheSelectedChannelAlone() {
    FeedServer feeds;
    feeds.Serve("/a.xml", RssFeed("Alpha", 2));
    feeds.Serve("/b.xml", RssFeed("Beta", 4));
    feeds.Start();
    test::Reader reader;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 1, .title = "Alpha", .url = feeds.Url("/a.xml")}) +
                    ChannelOutline({.id = 2, .title = "Beta", .url = feeds.Url("/b.xml")}))));
    reader.Open();
    // Without a selection nothing happens.
    QVERIFY(reader.Window().RunCommand(kCommandDownloadChannel));
    reader.Category().List().SelectRow(1);
    QVERIFY(reader.Window().RunCommand(kCommandDownloadChannel));
    // A download of one channel does not count as a running refresh, so the menu's refresh command
    // is not turned into a stop by it.
    QVERIFY(!reader.objects->Engine().Running());
    QTRY_COMPARE(reader.Category().List().RowText(1, 1), QStringLiteral("4/4"));
    QCOMPARE(reader.Category().List().RowText(0, 1), QString());
    // One request in all: neither the command without a selection nor Alpha's feed reached the
    // server.
    QCOMPARE(feeds.requests.load(), 1);
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Category);
  }

  // The download starts on the category screen and finishes while the headlines are shown. The
  // strip must be taken down where it was put up, and must not appear on the screen the user went
  // to.
  void theStripEndsWhereItBeganWhenTheUserMovesOn() {
    FeedServer feeds;
    feeds.Serve("/a.xml", RssFeed("Alpha", 2), 200, true);
    feeds.Start();
    test::Reader reader;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 1, .title = "Alpha", .url = feeds.Url("/a.xml")}))));
    reader.Open();
    reader.Category().List().SelectRow(0);
    reader.Window().RunCommand(kCommandDownloadChannel);
    QTRY_VERIFY(reader.Category().StripShown());

    reader.Window().ShowScreen(ScreenId::Headlines);
    feeds.gate.Open();
    QTRY_COMPARE(reader.Category().List().RowText(0, 1), QStringLiteral("2/2"));
    QTRY_VERIFY(!reader.Category().StripShown());
    QVERIFY(!reader.objects->Headlines().StripShown());
  }

  void deleteChannelAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
  }

  // Runs once for each row of the data function. The channel to delete is in the middle and has
  // the highest ID, so the new selection and the next free ID can both be checked.
  void deleteChannelAsksFirst() {
    QFETCH(bool, yes);
    test::Reader reader;
    reader.WriteChannelsFile(
        ChannelsOpml(CategoryOutline("News", ChannelOutline({.id = 1, .title = "Alpha"}) +
                                                 ChannelOutline({.id = 7, .title = "Beta"}) +
                                                 ChannelOutline({.id = 3, .title = "Gamma"}))));
    reader.WriteStoredFeed(7, RssFeed("Beta", 2));
    test::WriteFileBytes(reader.DataFolder() / "Channel7/Story1.htm", "<p>kept offline</p>");
    reader.Open();
    // The answer is set before the command runs, because the question is asked and answered inside
    // RunCommand.
    reader.messages.answer = yes ? MessageAnswer::Yes : MessageAnswer::No;
    reader.Category().List().SelectRow(1);
    QVERIFY(reader.Window().RunCommand(kCommandDeleteChannel));

    QCOMPARE(reader.messages.shown.size(), std::size_t(1));
    // Needs the size check above, which ends the test when nothing was shown; front() of an empty
    // list is undefined.
    const test::ShownMessage& question = reader.messages.shown.front();
    QCOMPARE(question.text, QStringLiteral("Do you want to delete this channel?"));
    QCOMPARE(question.caption, QStringLiteral("Tidewire"));
    QVERIFY(question.icon == MessageIcon::Question);
    QVERIFY(question.buttons == MessageButtons::YesNo);
    if (yes) {
      QCOMPARE(test::Titles(reader.Category().List()), QStringList({"Alpha", "Gamma"}));
      // The selection passes to the channel that moves up into the deleted row, here Gamma.
      QCOMPARE(reader.Category().SelectedChannel()->ID, 3);
      QCOMPARE(reader.Store().categories.front()->ChannelCount(), std::size_t(2));
      QVERIFY(!fs::exists(reader.DataFolder() / "Channel7.xml"));
      QVERIFY(!fs::exists(reader.DataFolder() / "Channel7"));
      // The next ID is one above the highest still in use: with 1 and 3 left it is 4, so the
      // deleted 7 no longer counts.
      QCOMPARE(reader.Store().nextID, 4);
    } else {
      QCOMPARE(reader.Category().RowCount(), 3);
      QVERIFY(fs::exists(reader.DataFolder() / "Channel7.xml"));
      QVERIFY(fs::exists(reader.DataFolder() / "Channel7/Story1.htm"));
    }
  }

  // With no row left the selection is -1, and with no ID in use the numbering starts at 1 again.
  void deletingTheOnlyChannelLeavesAnEmptyListWithoutSelection() {
    test::Reader reader;
    reader.WriteChannelsFile(
        ChannelsOpml(CategoryOutline("News", ChannelOutline({.id = 1, .title = "Alpha"}))));
    reader.Open();
    reader.messages.answer = MessageAnswer::Yes;
    // Without a selection there is nothing to ask about.
    reader.Window().RunCommand(kCommandDeleteChannel);
    QVERIFY(reader.messages.shown.empty());
    reader.Category().List().SelectRow(0);
    reader.Window().RunCommand(kCommandDeleteChannel);
    QCOMPARE(reader.Category().RowCount(), 0);
    QCOMPARE(reader.Category().SelectedRow(), -1);
    QCOMPARE(reader.Store().nextID, 1);
  }

  // The row goes at once, but the files and the ID must wait for the held download. If ID 5 were
  // free earlier, a new channel could get it and then find the old channel's feed written under
  // its name.
  void aChannelDeletedDuringItsRefreshLosesItsFilesWhenTheRefreshEnds() {
    FeedServer feeds;
    feeds.Serve("/a.xml", RssFeed("Alpha", 2), 200, true);
    feeds.Start();
    test::Reader reader;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 5, .title = "Alpha", .url = feeds.Url("/a.xml")}))));
    reader.WriteStoredFeed(5, RssFeed("Alpha", 1));
    reader.Open();
    reader.messages.answer = MessageAnswer::Yes;
    reader.Category().List().SelectRow(0);
    reader.Window().RunCommand(kCommandDownloadChannel);
    QTRY_COMPARE(feeds.gate.Arrived(), 1);
    reader.Window().RunCommand(kCommandDeleteChannel);
    QCOMPARE(reader.Category().RowCount(), 0);
    // Its ID stays taken while the refresh may still write its files.
    QCOMPARE(reader.Store().nextID, 6);

    feeds.gate.Open();
    // The ID falls back to 1 only when the refresh has ended, and by then the stored feed must be
    // gone, so the next check needs no wait.
    QTRY_COMPARE(reader.Store().nextID, 1);
    QVERIFY(!fs::exists(reader.DataFolder() / "Channel5.xml"));
  }

  // Every channel the screen shows: one opened in this run through its items, one never opened
  // through its stored feed, rewritten at once without its items staying in memory. A channel of
  // a category not shown, and one never downloaded, are left alone. The counts are on the disk
  // before the command returns, and so are the marks of the channel not opened.
  void markAllReachesEveryShownChannelOpenedOrNot() {
    test::Reader reader;
    reader.WriteChannelsFile(ChannelsOpml(
        CategoryOutline("News",
                        ChannelOutline({.id = 1, .title = "Alpha", .items = 3, .newItems = 3}) +
                            ChannelOutline({.id = 2, .title = "Beta", .items = 5, .newItems = 2}) +
                            ChannelOutline({.id = 3, .title = "Gamma"})) +
            CategoryOutline("Sport",
                            ChannelOutline({.id = 4, .title = "Delta", .items = 2, .newItems = 2})),
        0));
    reader.WriteStoredFeed(1, RssFeed("Alpha", 3));
    reader.WriteStoredFeed(2, RssFeed("Beta", 5, 3));
    reader.WriteStoredFeed(4, RssFeed("Delta", 2));
    // Kept to compare byte for byte later: the channel in the category not shown must not even be
    // rewritten with the same content.
    const std::string delta = test::ReadFileBytes(StoredFeed(reader, 4));
    reader.Open();
    // Opening Alpha loads its items into memory. Beta is left unopened on purpose, so the command
    // has to take the other path for it.
    reader.TapRow(0);
    reader.Window().ShowScreen(ScreenId::Category);
    const ChannelPtr beta = reader.Store().FindChannel(2);

    QVERIFY(reader.Window().RunCommand(kCommandMarkAllRead));
    QCOMPARE(test::Counts(reader.Category().List()), QStringList({"0/3", "0/5", ""}));
    // Beta's file is checked without waiting because it is rewritten within the command. Alpha's
    // marks go through the later save, so its check has to wait.
    QCOMPARE(ReadFlags(StoredFeed(reader, 2)), QStringLiteral("yyyyy"));
    QTRY_COMPARE(ReadFlags(StoredFeed(reader, 1)), QStringLiteral("yyy"));
    // Marking Beta through its file must not leave its items loaded.
    QVERIFY(beta->Items().empty());
    // Gamma was never downloaded and keeps 0/0. Delta is outside the filter and keeps its 2 new
    // items.
    QCOMPARE(SavedCounts(reader), QStringList({"1:3/0", "2:5/0", "3:0/0", "4:2/2"}));
    QVERIFY(!fs::exists(StoredFeed(reader, 3)));
    QCOMPARE(test::ReadFileBytes(StoredFeed(reader, 4)), delta);

    QVERIFY(reader.Window().RunCommand(kCommandMarkAllUnread));
    QCOMPARE(test::Counts(reader.Category().List()), QStringList({"3/3", "5/5", ""}));
    QCOMPARE(ReadFlags(StoredFeed(reader, 2)), QStringLiteral("nnnnn"));
    QTRY_COMPARE(ReadFlags(StoredFeed(reader, 1)), QStringLiteral("nnn"));
    QCOMPARE(SavedCounts(reader), QStringList({"1:3/3", "2:5/5", "3:0/0", "4:2/2"}));
  }

  // A stored feed that cannot be rewritten (a full disk): the channel's items are marked in memory
  // and shown at once, the failed save is said, and the next save once there is room writes them.
  void markAllOfAChannelNeverOpenedOnAFullDiskKeepsTheMarksForTheNextSave() {
    test::Reader reader;
    // A short delay lets the background save run well within the time the QTRY checks allow.
    reader.saveDelay = 50ms;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 2, .title = "Beta", .items = 5, .newItems = 2}))));
    reader.WriteStoredFeed(2, RssFeed("Beta", 5, 3));
    reader.Open();
    SaveSchedule& saving = reader.objects->Saving();
    {
      // Writes in the data folder fail until this scope ends.
      const test::ScopedWriteFault full(reader.DataFolder(), 0);
      QVERIFY(reader.Window().RunCommand(kCommandMarkAllRead));
      QCOMPARE(test::Counts(reader.Category().List()), QStringList({"0/5"}));
      QCOMPARE(reader.messages.shown.size(), std::size_t(1));
      // The failed background save must be over before the file is read, otherwise the check could
      // pass merely because nothing had been tried yet.
      QTRY_VERIFY(!saving.Writing());
      // The old file has survived whole: its 3 read items carry the mark and the 2 unread ones
      // carry none. Had the new marks been written, there would be five letters.
      QCOMPARE(ReadFlags(StoredFeed(reader, 2)), QStringLiteral("yyy"));
    }
    // The fault is gone, and the marks kept in memory can now reach the disk.
    QVERIFY(saving.SaveNow());
    QTRY_COMPARE(ReadFlags(StoredFeed(reader, 2)), QStringLiteral("yyyyy"));
    QCOMPARE(SavedCounts(reader), QStringList({"2:5/0"}));
  }

  // While a refresh rewrites the stored feed of a channel never opened, its stored items are
  // marked in memory and the refresh's result takes the marks over: the items it had are read,
  // the one it brought is new, and the save that follows writes them.
  void markAllDuringARefreshOfAChannelNeverOpenedReachesItsFreshItems() {
    FeedServer feeds;
    feeds.Serve("/b.xml", RssFeed("Beta", 4), 200, true);
    feeds.Start();
    test::Reader reader;
    reader.saveDelay = 50ms;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News",
        ChannelOutline(
            {.id = 2, .title = "Beta", .url = feeds.Url("/b.xml"), .items = 3, .newItems = 3}))));
    reader.WriteStoredFeed(2, RssFeed("Beta", 3));
    reader.Open();
    reader.Category().List().SelectRow(0);
    reader.Window().RunCommand(kCommandDownloadChannel);
    // The command has to come while the download is under way, so the test waits for the request
    // to be held.
    QTRY_COMPARE(feeds.gate.Arrived(), 1);

    QVERIFY(reader.Window().RunCommand(kCommandMarkAllRead));
    QCOMPARE(test::Counts(reader.Category().List()), QStringList({"0/3"}));
    feeds.gate.Open();
    // The fresh feed has 4 items. The 3 known ones keep the marks just set, and the fourth is new,
    // which gives 1/4.
    QTRY_COMPARE(test::Counts(reader.Category().List()), QStringList({"1/4"}));
    QTRY_COMPARE(ReadFlags(StoredFeed(reader, 2)), QStringLiteral("yyyn"));
  }

  // The gate is never opened, so the window has to close while the server still holds its answer.
  // The engine and the store are checked right after close(), without waiting.
  void closingStopsARunningRefreshWithoutWaitingForTheServer() {
    FeedServer feeds;
    feeds.Serve("/a.xml", RssFeed("Alpha", 2), 200, true);
    feeds.Start();
    test::Reader reader;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 1, .title = "Alpha", .url = feeds.Url("/a.xml")}))));
    reader.Open();
    reader.Window().RunCommand(kCommandRefreshAll);
    QTRY_COMPARE(feeds.gate.Arrived(), 1);
    reader.Window().close();
    QVERIFY(!reader.objects->StoreOpen());
    QVERIFY(!reader.objects->Engine().Running());
    // Saved on the way out, with the channel as it was before the refresh.
    const std::string saved = test::ReadFileBytes(reader.DataFolder() / "TWChannels.opml");
    QVERIFY(saved.find("Alpha") != std::string::npos);
    // A refresh cut off by closing is not a failure of the channel and must leave no error mark.
    // The feed would have brought 2 items, so a saved itemCount of 2 would mean that its result
    // had been taken over.
    QVERIFY(saved.find("tw_hasErrors=\"yes\"") == std::string::npos);
    QVERIFY(saved.find("itemCount=\"2\"") == std::string::npos);
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::CategoryCommandsTest)
#include "CategoryCommandsTest.moc"
