// Reading from start to end against feeds served on 127.0.0.1: a channel opened for the first
// time is downloaded and shown, read down to its story and back, and found as it was left after
// the program starts again; a refresh of the shown channel that fails shows its error, and one
// that is stopped leaves the channel as it was.

#include <QGuiApplication>
#include <QTest>
#include <atomic>
#include <chrono>
#include <string>

#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "CommandIds.h"
#include "HeadlinesScreen.h"
#include "HtmlView.h"
#include "ItemScreen.h"
#include "LocalHttpServer.h"
#include "OwnerDrawnList.h"
#include "ProgressBar.h"
#include "RefreshEngine.h"
#include "StoryScreen.h"
#include "TempDir.h"
#include "UiTestMain.h"

namespace tw {

namespace {

using test::CategoryOutline;
using test::ChannelOutline;
using test::ChannelsOpml;

// Upper bound for waits on the download worker and the local server. The QTRY macros return as
// soon as their condition holds, so just a failing run takes this long.
constexpr int kWaitMs = 15000;

// The harbour feed with every address on the test's server.
std::string HarbourFeed(const test::LocalHttpServer& server) {
  std::string feed = test::ReadFileBytes(test::DataFile("screens/harbour_weekly.xml"));
  const std::string from = "https://example.org";
  const std::string to = server.Url("");
  // The search resumes behind the address just inserted, so replaced text is not scanned again and
  // the loop ends whatever the server's address contains.
  for (auto at = feed.find(from); at != std::string::npos; at = feed.find(from, at + to.size())) {
    feed.replace(at, from.size(), to);
  }
  return feed;
}

// The feed at "/harbour.xml", a story page for each of its items, and a feed that is not there.
struct Feeds {
  // The routes are set before the server starts. Two handlers reach back into this object, so a
  // Feeds has to outlive the requests made to it; the tests create it before the reader, which is
  // therefore destroyed first.
  Feeds() {
    server.Routes().Get("/harbour.xml", [this](const httplib::Request&, httplib::Response& out) {
      // Counted before the hold, so a test can tell that a request has arrived while its answer is
      // still outstanding.
      ++feedRequests;
      if (holdFeed) server.Hold(std::chrono::seconds(3));
      out.set_content(HarbourFeed(server), "application/rss+xml");
    });
    // The last part of the path becomes the heading: "/harbour/storm" is answered with "Story of
    // storm", which the first test looks for on the story screen.
    server.Routes().Get(
        R"(/harbour/(\w+))", [](const httplib::Request& in, httplib::Response& out) {
          out.set_content("<html><body><h3>Story of " + in.matches[1].str() + "</h3></body></html>",
                          "text/html");
        });
    server.Routes().Get("/gone.xml",
                        [](const httplib::Request&, httplib::Response& out) { out.status = 404; });
    server.Start();
  }

  test::LocalHttpServer server;
  // Atomic because the handlers run on the server's threads while the test reads the count and
  // sets the hold.
  std::atomic<int> feedRequests{0};
  std::atomic<bool> holdFeed{false};
};

struct PathReader : test::Reader {
  explicit PathReader(const Feeds& feeds, const std::string& path = "/harbour.xml") {
    // The channels file has to be in place before Open(), which starts the reader over it. The
    // first channel asks for its stories to be downloaded; the second has no address here and is
    // there to make the order of the list visible.
    WriteChannelsFile(ChannelsOpml(
        CategoryOutline("News", "<outline ID=\"1\" text=\"Harbour Weekly\" xmlUrl=\"" +
                                    feeds.server.Url(path) + "\" tw_dwnldStories=\"yes\"/>\n" +
                                    ChannelOutline({.id = 2, .title = "Coastal Weather"}))));
    Open();
  }

  HeadlinesScreen& Headlines() { return objects->Headlines(); }
  ScreenId Current() { return window->CurrentScreen(); }
  bool Run(int command) { return window->RunCommand(command); }
  // The press and the release go to the viewport, where a scrolling list receives its mouse
  // events, at the centre of the row as it is laid out now.
  void TapHeadline(int row) {
    OwnerDrawnList& list = Headlines().List();
    const QPoint centre = list.RowRect(row).center();
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centre);
  }
  // Starts again over the same data folder, as after quitting.
  void Restart() {
    // The window works on the objects, so it goes first. Open() then builds both anew, and what
    // the test sees afterwards can come from nothing but the files on disk.
    window.reset();
    objects.reset();
    Open();
  }
};

}  // namespace

class ReadingPathTest : public QObject {
  Q_OBJECT

private slots:
  void aNewChannelIsDownloadedReadAndRememberedAcrossARestart() {
    Feeds feeds;
    PathReader reader(feeds);
    // The file names Harbour Weekly first but the list shows it second, so the taps below use row
    // 1 for it.
    QCOMPARE(test::Titles(reader.Category().List()),
             (QStringList{"Coastal Weather", "Harbour Weekly"}));
    // The count column stays empty while the channel has never been downloaded.
    QCOMPARE(reader.Category().List().RowText(1, 1), QString());

    reader.TapRow(1);
    // The download runs on a worker: the screen stays until it is done.
    QCOMPARE(reader.Current(), ScreenId::Category);
    QTRY_COMPARE_WITH_TIMEOUT(reader.Current(), ScreenId::Headlines, kWaitMs);
    QCOMPARE(feeds.feedRequests.load(), 1);
    QCOMPARE(reader.Headlines().List().RowCount(), 4);
    QCOMPARE(reader.Headlines().List().RowText(1, 0),
             QStringLiteral("Storm warning for the outer harbour"));
    // New items before the slash, all items after it: "4/4" here, and "3/4" once one headline has
    // been opened.
    QCOMPARE(reader.Category().List().RowText(1, 1), QStringLiteral("4/4"));
    // The cursor is waited for separately, since the screen may change a moment before the wait
    // cursor is taken off.
    QTRY_VERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(reader.Headlines().Header().toPlainText().contains("Harbour Weekly"));

    reader.TapHeadline(1);
    QCOMPARE(reader.Current(), ScreenId::Item);
    QVERIFY(reader.objects->Item().View().toPlainText().contains("Gusts of up to 90 km/h"));
    QCOMPARE(reader.Category().List().RowText(1, 1), QStringLiteral("3/4"));
    // The story is shown from what was downloaded together with the feed, as the channel's
    // tw_dwnldStories setting asked.
    reader.Run(kCommandReadStoryOffline);
    QCOMPARE(reader.Current(), ScreenId::Story);
    QVERIFY(reader.objects->Story().View().toPlainText().contains("Story of storm"));

    reader.Run(kCommandBack);
    QCOMPARE(reader.Current(), ScreenId::Item);
    reader.Run(kCommandBack);
    QCOMPARE(reader.Current(), ScreenId::Headlines);
    reader.Run(kCommandBack);
    QCOMPARE(reader.Current(), ScreenId::Category);
    QCOMPARE(reader.Category().List().RowText(1, 1), QStringLiteral("3/4"));

    reader.Restart();
    QCOMPARE(reader.Current(), ScreenId::Category);
    QCOMPARE(reader.Category().List().RowText(1, 1), QStringLiteral("3/4"));
    reader.TapRow(1);
    // Compared without waiting, unlike the first opening: a stored feed is read within the tap
    // itself.
    QCOMPARE(reader.Current(), ScreenId::Headlines);
    // From the stored feed: nothing was downloaded again.
    QCOMPARE(feeds.feedRequests.load(), 1);
    const ChannelPtr channel = reader.Headlines().CurrentChannel();
    QCOMPARE(channel->Items().size(), std::size_t{4});
    // The mark has to sit on the item that was tapped and on no neighbour, so a read and an unread
    // item are both checked.
    QVERIFY(channel->Items()[1]->read);
    QVERIFY(!channel->Items()[0]->read);
    QCOMPARE(reader.Category().List().RowText(1, 1), QStringLiteral("3/4"));
  }

  void aFailedRefreshShowsItsErrorInPlaceOfTheHeadlines() {
    Feeds feeds;
    PathReader reader(feeds, "/gone.xml");
    reader.TapRow(1);
    QTRY_COMPARE_WITH_TIMEOUT(reader.Current(), ScreenId::Headlines, kWaitMs);
    QVERIFY(reader.Headlines().ShowsMessageRow());
    const QString error = reader.Headlines().List().RowText(0, 0);
    // Just the start of the message is compared; what follows the "@" is left open.
    QVERIFY2(error.startsWith("Failed to download the channel; Error code: 404 (not found)@"),
             qPrintable(error));
    QVERIFY(!reader.Headlines().StripShown());
    QTRY_VERIFY(QGuiApplication::overrideCursor() == nullptr);

    // Refresh Channel fails the same way and offers itself again.
    reader.Run(kCommandRefreshChannel);
    // The engine is already running when the command returns, so the wait below cannot succeed
    // before the refresh has begun.
    QVERIFY(reader.objects->Engine().Running());
    QTRY_VERIFY_WITH_TIMEOUT(!reader.objects->Engine().Running(), kWaitMs);
    QVERIFY(reader.Headlines().ShowsMessageRow());
    QCOMPARE(reader.MenuText(kCommandRefreshChannel), QStringLiteral("Refresh Channel"));
  }

  void aStoppedRefreshLeavesTheChannelAsItWas() {
    Feeds feeds;
    PathReader reader(feeds);
    reader.TapRow(1);
    QTRY_COMPARE_WITH_TIMEOUT(reader.Current(), ScreenId::Headlines, kWaitMs);
    // Reading one item gives the channel a mark that a careless stop could lose; it is checked at
    // the end.
    reader.TapHeadline(0);
    reader.Run(kCommandBack);

    // Set after the first download, so that one is answered at once and just the refresh is held.
    feeds.holdFeed = true;
    reader.Run(kCommandRefreshChannel);
    // A second request means that the refresh has reached the server and is waiting for its
    // answer, which is the moment to stop it.
    QTRY_COMPARE_WITH_TIMEOUT(feeds.feedRequests.load(), 2, kWaitMs);
    QTRY_VERIFY(reader.Headlines().StripShown());
    QCOMPARE(reader.MenuText(kCommandRefreshChannel), QStringLiteral("Stop Refresh"));
    // The same command starts and stops: while a refresh runs it asks for the stop, as its menu
    // text just showed.
    reader.Run(kCommandRefreshChannel);
    QVERIFY(reader.objects->Engine().StopAsked());
    QTRY_VERIFY_WITH_TIMEOUT(!reader.objects->Engine().Running(), kWaitMs);
    // The request to stop is cleared with the end of the run; left set, it would carry over into
    // the next refresh.
    QVERIFY(!reader.objects->Engine().StopAsked());
    QCOMPARE(reader.MenuText(kCommandRefreshChannel), QStringLiteral("Refresh Channel"));
    QVERIFY(!reader.Headlines().ShowsMessageRow());
    QCOMPARE(reader.Headlines().List().RowCount(), 4);
    QVERIFY(reader.Headlines().CurrentChannel()->Items()[0]->read);
    QTRY_VERIFY(!reader.Headlines().StripShown());
  }

  void theItemScreenShowsTheStripOfARefreshBegunThere() {
    Feeds feeds;
    PathReader reader(feeds);
    reader.TapRow(1);
    QTRY_COMPARE_WITH_TIMEOUT(reader.Current(), ScreenId::Headlines, kWaitMs);
    reader.TapHeadline(0);
    ItemScreen& item = reader.objects->Item();
    // Taken while no strip is shown, as the measure for both heights compared below.
    const int fullHeight = item.View().height();

    feeds.holdFeed = true;
    // Started through the engine and not by a command, so the item screen stays the current one
    // while the refresh runs.
    reader.objects->Engine().RefreshChannel(reader.Headlines().CurrentChannel(), true);
    QTRY_VERIFY_WITH_TIMEOUT(item.StripShown(), kWaitMs);
    // The strip takes its room from the view: the view shrinks by exactly the strip's height and
    // gets it back when the strip goes.
    QCOMPARE(item.View().height(), fullHeight - item.Strip().StripHeight());
    QVERIFY(item.Strip().isVisible());
    reader.objects->Engine().Stop();
    QTRY_VERIFY_WITH_TIMEOUT(!item.StripShown(), kWaitMs);
    QCOMPARE(item.View().height(), fullHeight);
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::ReadingPathTest)
#include "ReadingPathTest.moc"
