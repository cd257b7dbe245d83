// The Podcast popup against a podcast served on 127.0.0.1: downloaded with its progress in bytes,
// played, copied and deleted from the headlines and item screens, and the popup's states.

#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <string>

#include "ChannelListFixtures.h"
#include "DialogTestSupport.h"
#include "HeadlinesScreen.h"
#include "LocalHttpServer.h"
#include "OwnerDrawnList.h"
#include "PodcastCommands.h"
#include "PodcastDownload.h"
#include "SaveAsDialog.h"
#include "TempDir.h"
#include "UiTestMain.h"

namespace tw {

namespace {

constexpr int kWaitMs = 15000;
const std::string kEpisode(200000, 'a');

std::string PodcastFeed(const test::LocalHttpServer& server) {
  return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Tides</title>"
         "<item><title>Low: tide?</title><link>https://example.org/1</link><enclosure url=\"" +
         server.Url("/episode.mp3") + "\" type=\"audio/mpeg\" length=\"200000\"/></item>"
         "</channel></rss>";
}

struct PodcastReader : test::Reader {
  PodcastReader() {
    server.Routes().Get("/episode.mp3", [](const httplib::Request&, httplib::Response& out) {
      out.set_content(kEpisode, "audio/mpeg");
    });
    server.Start();
    WriteChannelsFile(test::ChannelsOpml(test::CategoryOutline(
        "News", test::ChannelOutline({.id = 1, .title = "Tides", .items = 1, .newItems = 1}))));
    WriteStoredFeed(1, PodcastFeed(server));
    Open();
    TapRow(0);
    QTRY_COMPARE_WITH_TIMEOUT(Window().CurrentScreen(), ScreenId::Headlines, kWaitMs);
    objects->Headlines().List().SelectRow(0);
  }
  std::filesystem::path PodcastFile() const { return DataFolder() / "Channel1" / "Podcast1.mp3"; }
  void Download() {
    QVERIFY(Window().RunCommand(kCommandDownloadPodcast));
    objects->Podcasts().Wait();
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(PodcastFile()), kWaitMs);
    QTRY_VERIFY(!Store().PodcastRunning);
  }

  test::LocalHttpServer server;
};

}  // namespace

class PodcastCommandsTest : public QObject {
  Q_OBJECT

private slots:
  void downloadsWithByteProgressAndTheRowFollowsTheFile() {
    PodcastReader reader;
    QCOMPARE(reader.MenuText(kCommandDownloadPodcast), QStringLiteral("Download Podcast"));
    QVERIFY(reader.Window().RunCommand(kCommandDownloadPodcast));
    QTRY_VERIFY_WITH_TIMEOUT(!reader.Store().PodcastRunning, kWaitMs);
    QTRY_VERIFY(!reader.objects->Headlines().StripShown());
    QCOMPARE(test::ReadFileBytes(reader.PodcastFile()), kEpisode);
    bool enabled = true;
    reader.MenuText(kCommandDownloadPodcast, &enabled);
    QVERIFY(!enabled);
  }

  void playHandsTheFileToTheDesktop() {
    PodcastReader reader;
    reader.Download();
    QVERIFY(reader.Window().RunCommand(kCommandPlayPodcast));
    QCOMPARE(reader.links.opened.size(), std::size_t(1));
    QCOMPARE(reader.links.opened[0],
             QUrl::fromLocalFile(QString::fromStdString(reader.PodcastFile().string())));
    QVERIFY(reader.Window().IsHidden());
  }

  void copyProposesTheTitleAndCopies() {
    PodcastReader reader;
    reader.Download();
    bool seen = false;
    QString proposed;
    test::WhenModal<SaveAsDialog>([&proposed](SaveAsDialog& dialog) {
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileName"));
      proposed = name->text();
      QTest::keyClick(name, Qt::Key_Return);
    }, seen);
    QVERIFY(reader.Window().RunCommand(kCommandCopyPodcast));
    QVERIFY(seen);
    QCOMPARE(proposed, QStringLiteral("Low_ tide_.mp3"));
    QCOMPARE(test::ReadFileBytes(reader.documents.Path() / "Low_ tide_.mp3"), kEpisode);
  }

  void deleteAsksFirst() {
    PodcastReader reader;
    reader.Download();
    reader.messages.answer = MessageAnswer::No;
    QVERIFY(reader.Window().RunCommand(kCommandDeletePodcast));
    QVERIFY(std::filesystem::exists(reader.PodcastFile()));
    reader.messages.answer = MessageAnswer::Yes;
    QVERIFY(reader.Window().RunCommand(kCommandDeletePodcast));
    QVERIFY(!std::filesystem::exists(reader.PodcastFile()));
    QCOMPARE(reader.messages.shown.size(), std::size_t(2));
    QCOMPARE(reader.messages.shown[0].text, QStringLiteral("Do you want to delete this podcast?"));
  }

  void aDeleteThatFailsSaysSo() {
    PodcastReader reader;
    std::filesystem::create_directories(reader.PodcastFile() / "inside");
    reader.messages.answer = MessageAnswer::Yes;
    QVERIFY(reader.Window().RunCommand(kCommandDeletePodcast));
    QCOMPARE(reader.messages.shown.size(), std::size_t(2));
    QCOMPARE(reader.messages.shown[1].text, QStringLiteral("Couldn't delete the file."));
    QCOMPARE(reader.messages.shown[1].icon, MessageIcon::Warning);
  }

  void menuStates_data() {
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<bool>("podcast");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("others");
    QTest::newRow("refresh") << true << true << true << false << false << "Download Podcast" << false;
    QTest::newRow("no podcast") << false << false << false << false << false << "Download Podcast" << false;
    QTest::newRow("absent") << false << true << false << false << true << "Download Podcast" << false;
    QTest::newRow("present") << false << true << true << false << false << "Download Podcast" << true;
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
    const MenuStates states = PodcastMenuStates({refresh, podcast, file, running});
    QCOMPARE(FindMenuState(states, kCommandDownloadPodcast)->enabled, download);
    QCOMPARE(QString::fromStdU16String(*FindMenuState(states, kCommandDownloadPodcast)->text), label);
    for (const int command : {kCommandPlayPodcast, kCommandCopyPodcast, kCommandDeletePodcast}) {
      QCOMPARE(FindMenuState(states, command)->enabled, others);
    }
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::PodcastCommandsTest)
#include "PodcastCommandsTest.moc"
