// The Podcast popup against a podcast served on 127.0.0.1: downloaded with its progress in bytes,
// stopped and resumed, played, copied and deleted from the headlines and item screens, and the
// popup's states.

#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "CommandIds.h"
#include "DialogTestSupport.h"
#include "HeadlineOrder.h"
#include "HeadlinesScreen.h"
#include "ItemPageBuilder.h"
#include "ItemScreen.h"
#include "LocalHttpServer.h"
#include "OwnerDrawnList.h"
#include "PodcastCommands.h"
#include "PodcastDownload.h"
#include "ProgressBar.h"
#include "RefreshEngine.h"
#include "SaveAsDialog.h"
#include "StorageNames.h"
#include "TempDir.h"
#include "UiTestMain.h"

// Lets QTest::addColumn and QFETCH carry a ScreenId. It has to stand outside the namespace and
// before the first use.
Q_DECLARE_METATYPE(tw::ScreenId)

namespace tw {

namespace {

// For steps that depend on the server or on a worker thread. The plain QTRY macros, with their
// shorter default, are used where only the user-interface thread has to catch up.
constexpr int kWaitMs = 15000;
// Divisible by 4 and 5, so the tests can stop at exact fractions. The feed states the same number
// as the length of its enclosure and has to change with it.
constexpr std::size_t kEpisodeSize = 200000;
// Expected when access rights or a busy file prevent the deletion, see deleteFailuresByKind_data;
// other errors give kNotDeleted.
const QString kFileInUse = QStringLiteral(
    "Couldn't delete the file because it's used by another application. Please close that "
    "application and try again.");
const QString kNotDeleted = QStringLiteral("Couldn't delete the file.");

// Bytes that differ from place to place, so that a resumed file put together wrongly shows.
const std::string& Episode() {
  // Built once, on first use, which may be on a server thread; the initialisation of a local
  // static is safe for that. The pattern repeats every 251 bytes, which does not fit the 4096-byte
  // blocks or the halves: byte 100000 is 102, while byte 0 is 0, so a second half that began again
  // from the start would be noticed.
  static const std::string episode = [] {
    std::string bytes(kEpisodeSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
  }();
  return episode;
}

// The server side of the episode: it sends as far as the test lets it and holds the rest back
// until it lets more through, and it notes the range each request asked for. Shared with the
// handlers, which the server may still be running when the test ends.
struct EpisodeGate {
  // A position in the episode, not an amount for each request: a download resumed at 100000 gets
  // nothing until this is above 100000. Atomic, because the test changes it while server threads
  // read it.
  std::atomic<std::size_t> allowed = kEpisodeSize;
  // The feed waits while this is set.
  std::atomic<bool> feedHeld = false;
  // Guards ranges, which the handlers append to on server threads while the test may read it.
  std::mutex mutex;
  // One per request; empty for a request without a Range header.
  std::vector<std::string> ranges;

  void Record(const std::string& range) {
    const std::lock_guard lock(mutex);
    ranges.push_back(range);
  }
  // Returns a copy, so that the caller can look through it without holding the lock.
  std::vector<std::string> Ranges() {
    const std::lock_guard lock(mutex);
    return ranges;
  }
};

// The handlers hold their own reference to the gate, so it lives as long as the last of them, even
// when the test's reader is already gone. The range is recorded once for each request, before any
// content is sent.
void ServeEpisode(test::LocalHttpServer& server, const std::shared_ptr<EpisodeGate>& gate) {
  server.Routes().Get(
      "/episode.mp3", [gate](const httplib::Request& request, httplib::Response& response) {
        gate->Record(request.get_header_value("Range"));
        // The status is left to the server, which answers a range with the part asked for.
        response.set_content_provider(
            kEpisodeSize, "audio/mpeg",
            [gate](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
              // Read once, so that the comparison and the subtraction below see the same value. If
              // it shrank between two reads, allowed - offset could wrap around to a huge number.
              const std::size_t allowed = gate->allowed;
              if (offset >= allowed) {
                // Back to the server between waits, so that it can end when it is stopped.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                // True without having written anything keeps the response open, and the server
                // asks again for the same offset. False would break off the download instead of
                // pausing it.
                return true;
              }
              // Never goes past the gate, so the progress comes to rest exactly on it: with 50000
              // allowed, the block at 49152 is 848 bytes and not 4096.
              const std::size_t block = std::min({length, allowed - offset, std::size_t{4096}});
              // Fails when the client has gone, and that ends the response.
              return sink.write(Episode().data() + offset, block);
            });
      });
}

// Declared here because ServeFeed needs it before its definition.
std::string PodcastFeed(const test::LocalHttpServer& server);

void ServeFeed(test::LocalHttpServer& server, const std::shared_ptr<EpisodeGate>& gate) {
  // The feed text is put together when the route is set up, not for each request. The server's
  // address therefore has to be final by then, although the server has not been started yet.
  server.Routes().Get("/feed.xml", [gate, feed = PodcastFeed(server)](const httplib::Request&,
                                                                      httplib::Response& response) {
    while (gate->feedHeld) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    response.set_content(feed, "application/rss+xml");
  });
}

// The title holds a colon and a question mark on purpose: the copy test checks what becomes of
// them in a file name.
std::string PodcastFeed(const test::LocalHttpServer& server) {
  return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Tides</title>"
         "<item><title>Low: tide?</title><link>https://example.org/1</link>"
         "<description>Tonight's tides.</description><enclosure url=\"" +
         server.Url("/episode.mp3") +
         "\" type=\"audio/mpeg\" length=\"200000\"/></item>"
         "</channel></rss>";
}

// A reader with one category, one channel and one headline, brought to the headlines screen with
// that headline selected. The tests rely on this starting point, as the podcast commands work on
// the selected or shown item.
struct PodcastReader : test::Reader {
  PodcastReader() {
    // The order matters: routes before the server starts, both files before Open(), and the
    // headlines screen reached before a row is selected on it.
    ServeEpisode(server, gate);
    ServeFeed(server, gate);
    server.Start();
    WriteChannelsFile(test::ChannelsOpml(
        test::CategoryOutline("News", test::ChannelOutline({.id = 1,
                                                            .title = "Tides",
                                                            .url = server.Url("/feed.xml"),
                                                            .items = 1,
                                                            .newItems = 1}))));
    // The stored feed supplies the headline, so no refresh is needed and the server sees no
    // request until a test causes one.
    WriteStoredFeed(1, PodcastFeed(server));
    Open();
    TapRow(0);
    QTRY_COMPARE_WITH_TIMEOUT(Window().CurrentScreen(), ScreenId::Headlines, kWaitMs);
    Headlines().List().SelectRow(0);
  }
  ~PodcastReader() {
    // A held handler goes on to a client that is gone, fails and ends.
    gate->allowed = kEpisodeSize;
    // The feed handler loops for as long as this is set and has no other way out. The body of the
    // destructor runs before the members are destroyed, so the handlers are let go before the
    // server is.
    gate->feedHeld = false;
  }

  HeadlinesScreen& Headlines() { return objects->Headlines(); }
  ItemScreen& Item() { return objects->Item(); }
  // Uses the program's own naming function with the served address, so the path follows any change
  // to the naming rules.
  std::filesystem::path PodcastFile() const {
    return DataFolder() / ToNarrow(PodcastFileName(1, ToWide(server.Url("/episode.mp3")), 1));
  }
  std::filesystem::path PartFile() const {
    // Appends to the whole name and keeps the extension: the unfinished file stands next to the
    // finished one, with ".part" after its name.
    std::filesystem::path part = PodcastFile();
    return part += ".part";
  }

  // The item screen is reached as the user reaches it: Enter on the selected headline.
  void GoTo(ScreenId screen) {
    if (screen != ScreenId::Item) return;
    QTest::keyClick(&Headlines().List(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(Window().CurrentScreen(), ScreenId::Item, kWaitMs);
  }
  // Only for a screen that has a strip, since the result is dereferenced unchecked.
  StripScreen& StripOf(ScreenId screen) { return *StripScreenOf(Window().ScreenWindow(screen)); }
  bool StripShown(ScreenId screen) {
    return screen == ScreenId::Item ? Item().StripShown() : Headlines().StripShown();
  }
  // In bytes, as the podcast reports its progress.
  int PositionOn(ScreenId screen) { return StripOf(screen).Strip().Range().position; }
  int RowIcon() { return Headlines().List().Rows().Row(0).image; }

  // Downloads to the end, so no download may be running, as the same command would then stop it,
  // and the gate has to be open for the whole episode, as the download could not finish otherwise.
  // Each QTRY check handles events while it waits, which lets the reports reach the screens.
  void Download() {
    QVERIFY(Window().RunCommand(kCommandDownloadPodcast));
    objects->Podcasts().Wait();
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(PodcastFile()), kWaitMs);
    QTRY_VERIFY(!objects->Podcasts().Running());
    // The screens learn of the file once the user-interface thread gets to the reports.
    QTRY_COMPARE(RowIcon(), HeadlineRowIcon(kAudioDownloadedBitmap));
    if (Window().CurrentScreen() == ScreenId::Item) {
      QTRY_COMPARE(Item().PodcastMarker(), kAudioDownloadedBitmap);
    }
  }
  // Lets the server send up to there, and waits until the current screen's strip shows it.
  void Release(std::size_t upTo, ScreenId screen) {
    gate->allowed = upTo;
    QTRY_COMPARE_WITH_TIMEOUT(PositionOn(screen), static_cast<int>(upTo), kWaitMs);
  }
  // The answer is set beforehand because the question comes up while the command runs. Whether the
  // file is gone is left to the caller, as one test makes the deletion fail.
  void Delete() {
    messages.answer = MessageAnswer::Yes;
    QVERIFY(Window().RunCommand(kCommandDeletePodcast));
  }

  test::LocalHttpServer server;
  // Created before the constructor's body runs, which hands it to the handlers.
  std::shared_ptr<EpisodeGate> gate = std::make_shared<EpisodeGate>();
};

// Runs a test once from each screen that offers the podcast commands.
void AddScreens() {
  QTest::addColumn<ScreenId>("screen");
  QTest::newRow("headlines") << ScreenId::Headlines;
  QTest::newRow("item") << ScreenId::Item;
}

}  // namespace

class PodcastCommandsTest : public QObject {
  Q_OBJECT

private slots:
  void downloadsWithByteProgressAndTheRowFollowsTheFile_data() { AddScreens(); }
  void downloadsWithByteProgressAndTheRowFollowsTheFile() {
    QFETCH(ScreenId, screen);
    PodcastReader reader;
    reader.GoTo(screen);
    QCOMPARE(reader.RowIcon(), HeadlineRowIcon(kAudioNotDownloadedBitmap));
    QCOMPARE(reader.MenuText(kCommandDownloadPodcast), QStringLiteral("Download Podcast"));
    // Set before the command, so that the download is sure to pause at 50000 bytes and the strip
    // can be examined at rest.
    reader.gate->allowed = kEpisodeSize / 4;

    QVERIFY(reader.Window().RunCommand(kCommandDownloadPodcast));
    QTRY_COMPARE_WITH_TIMEOUT(reader.PositionOn(screen), int(kEpisodeSize / 4), kWaitMs);
    QVERIFY(reader.StripShown(screen));
    const ProgressRange range = reader.StripOf(screen).Strip().Range();
    QCOMPARE(range.low, 0);
    QCOMPARE(range.high, int(kEpisodeSize));
    QCOMPARE(reader.StripOf(screen).Strip().Caption(), QString());
    // The strip belongs to the screen the user is on; the category screen must not show one as
    // well.
    QVERIFY(!reader.objects->Category().StripShown());
    reader.Release(kEpisodeSize / 2, screen);
    reader.gate->allowed = kEpisodeSize;

    QTRY_VERIFY_WITH_TIMEOUT(!reader.objects->Podcasts().Running(), kWaitMs);
    QTRY_VERIFY(!reader.StripShown(screen));
    QCOMPARE(test::ReadFileBytes(reader.PodcastFile()), Episode());
    QTRY_COMPARE(reader.RowIcon(), HeadlineRowIcon(kAudioDownloadedBitmap));
    if (screen == ScreenId::Item) {
      // Shown again, with the marker of a podcast that is there.
      QTRY_COMPARE(reader.Item().PodcastMarker(), kAudioDownloadedBitmap);
    }
    // Starts as the opposite of what is expected, so the check fails if MenuText does not set it.
    bool enabled = true;
    reader.MenuText(kCommandDownloadPodcast, &enabled);
    QVERIFY(!enabled);
  }

  void stopDownloadKeepsThePartForTheNextDownloadToResume() {
    PodcastReader reader;
    reader.gate->allowed = kEpisodeSize / 2;
    QVERIFY(reader.Window().RunCommand(kCommandDownloadPodcast));
    QTRY_COMPARE_WITH_TIMEOUT(reader.PositionOn(ScreenId::Headlines), int(kEpisodeSize / 2),
                              kWaitMs);
    bool enabled = false;
    QCOMPARE(reader.MenuText(kCommandDownloadPodcast, &enabled), QStringLiteral("Stop Download"));
    QVERIFY(enabled);

    // The same command stops a running download. The server still holds back the second half, so
    // the download cannot have ended by completing.
    QVERIFY(reader.Window().RunCommand(kCommandDownloadPodcast));
    QTRY_VERIFY_WITH_TIMEOUT(!reader.objects->Podcasts().Running(), kWaitMs);
    QTRY_VERIFY(!reader.Headlines().StripShown());
    QVERIFY(!std::filesystem::exists(reader.PodcastFile()));
    // Exactly the 100000 bytes that were let through, with nothing lost or added by the stop; the
    // resumed download builds on them.
    QCOMPARE(test::ReadFileBytes(reader.PartFile()), Episode().substr(0, kEpisodeSize / 2));
    QCOMPARE(reader.RowIcon(), HeadlineRowIcon(kAudioNotDownloadedBitmap));
    QCOMPARE(reader.MenuText(kCommandDownloadPodcast, &enabled),
             QStringLiteral("Download Podcast"));
    QVERIFY(enabled);

    reader.gate->allowed = kEpisodeSize;
    reader.Download();
    const std::vector<std::string> ranges = reader.gate->Ranges();
    // One request for each download. The first has no Range header and is recorded as an empty
    // string; the second asks for "bytes=100000-", that is from the end of the part to the end of
    // the episode.
    QCOMPARE(ranges.size(), std::size_t(2));
    QCOMPARE(ranges[0], std::string());
    QCOMPARE(ranges[1], "bytes=" + std::to_string(kEpisodeSize / 2) + "-");
    QCOMPARE(test::ReadFileBytes(reader.PodcastFile()), Episode());
    // The part must not be left behind once the whole file is there.
    QVERIFY(!std::filesystem::exists(reader.PartFile()));
  }

  // The progress is shown where the user is, as long as there is an item for it there.
  void progressFollowsTheCurrentScreen() {
    // The gate opens by fifths, from 40000 to 160000 bytes, so that the download is still running
    // at each change of screen and goes on only when the test lets it.
    PodcastReader reader;
    reader.GoTo(ScreenId::Item);
    reader.gate->allowed = kEpisodeSize / 5;
    QVERIFY(reader.Window().RunCommand(kCommandDownloadPodcast));
    QTRY_COMPARE_WITH_TIMEOUT(reader.PositionOn(ScreenId::Item), int(kEpisodeSize / 5), kWaitMs);
    QVERIFY(reader.Item().StripShown());

    QVERIFY(reader.Window().RunCommand(kCommandBack));
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Headlines);
    QVERIFY(reader.Headlines().List().SelectedRow() >= 0);
    // Fresh progress is what brings the strip up on the new screen, so more bytes are let through
    // before it is checked.
    reader.Release(2 * kEpisodeSize / 5, ScreenId::Headlines);
    QVERIFY(reader.Headlines().StripShown());
    QVERIFY(!reader.Item().StripShown());
    QCOMPARE(reader.StripOf(ScreenId::Headlines).Strip().Range().high, int(kEpisodeSize));

    // Without a selected headline there is nothing to download for here.
    reader.Headlines().List().clearSelection();
    // Release() cannot be used here: it waits for the position on a strip that is supposed to
    // disappear. The additional bytes cause the report on which the screen gives its strip up.
    reader.gate->allowed = 3 * kEpisodeSize / 5;
    QTRY_VERIFY_WITH_TIMEOUT(!reader.Headlines().StripShown(), kWaitMs);

    reader.Headlines().List().SelectRow(0);
    reader.Release(4 * kEpisodeSize / 5, ScreenId::Headlines);
    QVERIFY(reader.Headlines().StripShown());

    // The download ends on the category screen, where it has no strip to show on. It must still
    // finish, and no screen may be left with its strip open.
    QVERIFY(reader.Window().RunCommand(kCommandBack));
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Category);
    reader.gate->allowed = kEpisodeSize;
    QTRY_VERIFY_WITH_TIMEOUT(!reader.objects->Podcasts().Running(), kWaitMs);
    QTRY_VERIFY(!reader.Headlines().StripShown());
    QVERIFY(!reader.Item().StripShown());
    QVERIFY(!reader.objects->Category().StripShown());
    QCOMPARE(test::ReadFileBytes(reader.PodcastFile()), Episode());
    // The item screen was not current at the end: its page stays as it was.
    QCOMPARE(reader.Item().PodcastMarker(), kAudioNotDownloadedBitmap);
  }

  void closingTheWindowStopsTheDownloadAndWaitsForIt() {
    PodcastReader reader;
    reader.gate->allowed = kEpisodeSize / 2;
    QVERIFY(reader.Window().RunCommand(kCommandDownloadPodcast));
    QTRY_COMPARE_WITH_TIMEOUT(reader.PositionOn(ScreenId::Headlines), int(kEpisodeSize / 2),
                              kWaitMs);
    // The server is still holding back the second half, so close() has to stop the download itself
    // and cannot just wait for it to complete.
    reader.Window().close();
    // A plain QVERIFY on purpose: the download must be over when close() returns, not some time
    // later.
    QVERIFY(!reader.objects->Podcasts().Running());
    QVERIFY(!std::filesystem::exists(reader.PodcastFile()));
    QCOMPARE(test::ReadFileBytes(reader.PartFile()), Episode().substr(0, kEpisodeSize / 2));
  }

  // The podcast leaves alone a strip that a refresh still shows on.
  void aRefreshKeepsItsStripWhenThePodcastEnds() {
    PodcastReader reader;
    // Holds the feed so that the refresh is still running, with its strip shown, when the podcast
    // download starts and ends. The episode itself is not held back.
    reader.gate->feedHeld = true;
    QVERIFY(reader.Window().RunCommand(kCommandRefreshChannel));
    QTRY_VERIFY_WITH_TIMEOUT(reader.Headlines().StripShown(), kWaitMs);
    reader.Download();
    // The podcast is finished, but the refresh is not, so the strip has to stay. It may go only
    // after the feed has been let through below.
    QVERIFY(reader.Headlines().StripShown());
    reader.gate->feedHeld = false;
    QTRY_VERIFY_WITH_TIMEOUT(!reader.objects->Engine().Running(), kWaitMs);
    QTRY_VERIFY(!reader.Headlines().StripShown());
  }

  // Only the file changed: under New Headlines Only the unread headline keeps its row.
  void anUnreadHeadlineKeepsItsRowWhenItsPodcastComesAndGoes() {
    PodcastReader reader;
    reader.Store().view.newHeadlinesOnly = true;
    reader.Download();
    // The row must outlast both changes, first the arrival of the file and then its deletion.
    QCOMPARE(reader.Headlines().List().RowCount(), 1);
    reader.Delete();
    QCOMPARE(reader.Headlines().List().RowCount(), 1);
    QCOMPARE(reader.RowIcon(), HeadlineRowIcon(kAudioNotDownloadedBitmap));
  }

  void playHandsTheFileToTheDesktop_data() { AddScreens(); }
  void playHandsTheFileToTheDesktop() {
    QFETCH(ScreenId, screen);
    PodcastReader reader;
    reader.GoTo(screen);
    // Without a file the command still counts as handled, but nothing is passed to the desktop.
    QVERIFY(reader.Window().RunCommand(kCommandPlayPodcast));
    QVERIFY(reader.links.opened.empty());
    reader.Download();
    QVERIFY(reader.Window().RunCommand(kCommandPlayPodcast));
    QCOMPARE(reader.links.opened.size(), std::size_t(1));
    QCOMPARE(reader.links.opened[0],
             QUrl::fromLocalFile(QString::fromStdString(reader.PodcastFile().string())));
    // The player opens a window of its own; the reader stays where it is.
    QVERIFY(!reader.Window().IsHidden());
    QVERIFY(reader.messages.shown.empty());

    reader.links.opens = false;
    QVERIFY(reader.Window().RunCommand(kCommandPlayPodcast));
    QCOMPARE(reader.messages.shown.size(), std::size_t(1));
    QCOMPARE(reader.messages.shown[0].text,
             QStringLiteral("No program was found to open '%1'.")
                 .arg(QString::fromStdString(reader.PodcastFile().string())));
    QVERIFY(!reader.Window().IsHidden());
  }

  void copyProposesTheTitleAndCopies_data() { AddScreens(); }
  void copyProposesTheTitleAndCopies() {
    QFETCH(ScreenId, screen);
    PodcastReader reader;
    reader.GoTo(screen);
    reader.Download();
    // Shows that the dialog came up at all. Without it, a command that asked nothing would only be
    // noticed through an empty proposal.
    bool seen = false;
    QString proposed;
    // Has to be set up before the command, because the command does not return while the dialog is
    // open. Return accepts the proposed name unchanged.
    test::WhenModal<SaveAsDialog>(
        [&proposed](SaveAsDialog& dialog) {
          auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileName"));
          proposed = name->text();
          QTest::keyClick(name, Qt::Key_Return);
        },
        seen);
    QVERIFY(reader.Window().RunCommand(kCommandCopyPodcast));
    QVERIFY(seen);
    // Made from the title "Low: tide?": the colon and the question mark each become an underscore,
    // and the extension is added.
    QCOMPARE(proposed, QStringLiteral("Low_ tide_.mp3"));
    QCOMPARE(test::ReadFileBytes(reader.documents.Path() / "Low_ tide_.mp3"), Episode());
  }

  void deleteAsksFirst_data() { AddScreens(); }
  void deleteAsksFirst() {
    QFETCH(ScreenId, screen);
    PodcastReader reader;
    reader.GoTo(screen);
    reader.Download();
    // Answering No must leave the file alone. Delete() then sets the answer to Yes for the second
    // try.
    reader.messages.answer = MessageAnswer::No;
    QVERIFY(reader.Window().RunCommand(kCommandDeletePodcast));
    QVERIFY(std::filesystem::exists(reader.PodcastFile()));
    reader.Delete();
    QVERIFY(!std::filesystem::exists(reader.PodcastFile()));
    // One question for each try and nothing more: a deletion that succeeds is not reported.
    QCOMPARE(reader.messages.shown.size(), std::size_t(2));
    QCOMPARE(reader.messages.shown[0].text, QStringLiteral("Do you want to delete this podcast?"));
    QCOMPARE(reader.messages.shown[0].icon, MessageIcon::Question);
    QCOMPARE(reader.RowIcon(), HeadlineRowIcon(kAudioNotDownloadedBitmap));
    if (screen == ScreenId::Item)
      QCOMPARE(reader.Item().PodcastMarker(), kAudioNotDownloadedBitmap);
  }

  // A download the user asked for that fails says so where they are, with the code and the
  // reason in words as a channel's failure gives them; the file stays to be downloaded.
  void aFailedDownloadSaysWhy_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("text");
    QTest::newRow("not found, headlines")
        << ScreenId::Headlines << false
        << QStringLiteral("Failed to download the podcast; Error code: 404 (not found)");
    QTest::newRow("refused, item")
        << ScreenId::Item << true
        << QStringLiteral("Failed to download the podcast; Error code: 7 (could not connect)");
  }
  // Covers two kinds of failure: a server that answers with an error status, and an address where
  // no connection comes about.
  void aFailedDownloadSaysWhy() {
    QFETCH(ScreenId, screen);
    QFETCH(bool, refused);
    QFETCH(QString, text);
    PodcastReader reader;
    FeedItem& item = *reader.Headlines().CurrentChannel()->Items()[0];
    // Changed in the loaded item and before GoTo(), so that the item screen is already opened with
    // the new address. The server has no route for the missing episode and answers 404; on the
    // other port nothing is expected to listen.
    item.enclosureUrl = refused ? u"http://127.0.0.1:9/episode.mp3"
                                : ToWide(reader.server.Url("/no-such-episode.mp3"));
    reader.GoTo(screen);
    QVERIFY(reader.Window().RunCommand(kCommandDownloadPodcast));
    // Waits for exactly one message, so a failure reported twice fails here or leaves the count
    // wrong.
    QTRY_COMPARE_WITH_TIMEOUT(reader.messages.shown.size(), std::size_t(1), kWaitMs);
    QCOMPARE(reader.messages.shown[0].text, text);
    QCOMPARE(reader.messages.shown[0].icon, MessageIcon::Warning);
    QVERIFY(!reader.objects->Podcasts().Running());
    QVERIFY(!std::filesystem::exists(reader.PodcastFile()));
    QCOMPARE(reader.RowIcon(), HeadlineRowIcon(kAudioNotDownloadedBitmap));
    QCOMPARE(reader.Window().CurrentScreen(), screen);
  }

  void aDeleteThatFailsSaysSo() {
    PodcastReader reader;
    // A folder with something in it takes the file's place. Removing it fails because it is not
    // empty, whatever rights the user has, so this also works for root.
    std::filesystem::create_directories(reader.PodcastFile() / "inside");
    reader.messages.answer = MessageAnswer::Yes;
    QVERIFY(reader.Window().RunCommand(kCommandDeletePodcast));
    // The first message is the question, the second the failure.
    QCOMPARE(reader.messages.shown.size(), std::size_t(2));
    QCOMPARE(reader.messages.shown[1].text, QStringLiteral("Couldn't delete the file."));
    QCOMPARE(reader.messages.shown[1].icon, MessageIcon::Warning);
  }

  void aFileTheUserMayNotRemoveAsksToCloseWhatHoldsIt_data() { AddScreens(); }
  void aFileTheUserMayNotRemoveAsksToCloseWhatHoldsIt() {
    QFETCH(ScreenId, screen);
    if (geteuid() == 0) QSKIP("root removes files from a read-only folder");
    PodcastReader reader;
    reader.GoTo(screen);
    reader.Download();
    const std::filesystem::path folder = reader.PodcastFile().parent_path();
    // Removing a file needs write access to its folder, not to the file, so taking that away makes
    // the deletion fail while the file itself is untouched.
    QCOMPARE(chmod(folder.c_str(), 0555), 0);
    reader.Delete();
    // Restored before the checks: a failing check returns from the test at once and would leave a
    // read-only folder that cannot be cleaned up.
    chmod(folder.c_str(), 0755);
    QVERIFY(std::filesystem::exists(reader.PodcastFile()));
    QCOMPARE(reader.messages.shown.size(), std::size_t(2));
    QCOMPARE(reader.messages.shown[1].text, kFileInUse);
    QCOMPARE(reader.messages.shown[1].icon, MessageIcon::Warning);
    // The file is still there, so the row must go on showing it as downloaded.
    QCOMPARE(reader.RowIcon(), HeadlineRowIcon(kAudioDownloadedBitmap));
  }

  // Only errors that closing another program may cure, or that look the same to the user, give the
  // longer text. The rest would send the user looking for a program that is not there.
  void deleteFailuresByKind_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("permission denied") << EACCES << kFileInUse;
    QTest::newRow("not permitted") << EPERM << kFileInUse;
    QTest::newRow("busy") << EBUSY << kFileInUse;
    QTest::newRow("running program") << ETXTBSY << kFileInUse;
    QTest::newRow("folder in its place") << ENOTEMPTY << kNotDeleted;
    QTest::newRow("read-only file system") << EROFS << kNotDeleted;
    QTest::newRow("input/output") << EIO << kNotDeleted;
  }
  void deleteFailuresByKind() {
    QFETCH(int, error);
    QFETCH(QString, text);
    // Calls the function with the error code directly, which also covers errors that are hard to
    // bring about on a real disk, such as EIO and EROFS.
    QCOMPARE(DeleteFailureText(std::error_code(error, std::generic_category())), text);
  }

  // The first four columns are the input, the other three what is expected. A refresh switches
  // everything off, even with the file there. A running download keeps its entry enabled, as it is
  // then the way to stop it. The other commands need the finished file.
  void menuStates_data() {
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<bool>("podcast");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("others");
    QTest::newRow("refresh") << true << true << true << false << false << "Download Podcast"
                             << false;
    QTest::newRow("no podcast") << false << false << false << false << false << "Download Podcast"
                                << false;
    QTest::newRow("absent") << false << true << false << false << true << "Download Podcast"
                            << false;
    QTest::newRow("present") << false << true << true << false << false << "Download Podcast"
                             << true;
    QTest::newRow("running") << false << true << false << true << true << "Stop Download" << false;
  }
  void menuStates() {
    QFETCH(bool, refresh);
    QFETCH(bool, podcast);
    QFETCH(bool, file);
    QFETCH(bool, running);
    QFETCH(bool, download);
    QFETCH(QString, label);
    QFETCH(bool, others);
    // Filled by position, so the four values have to stay in the order of the structure's members.
    const MenuStates states = PodcastMenuStates({refresh, podcast, file, running});
    QCOMPARE(FindMenuState(states, kCommandDownloadPodcast)->enabled, download);
    QCOMPARE(QString::fromStdU16String(*FindMenuState(states, kCommandDownloadPodcast)->text),
             label);
    // Play, copy and delete all need the file, so one column holds the expected state for the
    // three.
    for (const int command : {kCommandPlayPodcast, kCommandCopyPodcast, kCommandDeletePodcast}) {
      QCOMPARE(FindMenuState(states, command)->enabled, others);
    }
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::PodcastCommandsTest)
#include "PodcastCommandsTest.moc"
