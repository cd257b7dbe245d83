// What the reader shows when files besides the feed do not come: the headlines screen leads its
// list with the reasons until a refresh brings the files, and a refresh whose files found the disk
// full says so once at its end, however many channels it refreshed.

#include <QTest>
#include <atomic>
#include <filesystem>
#include <string>

#include "ChannelListFixtures.h"
#include "CommandIds.h"
#include "HeadlinesScreen.h"
#include "LocalHttpServer.h"
#include "OwnerDrawnList.h"
#include "RefreshEngine.h"
#include "StorageNames.h"
#include "Text.h"
#include "UiTestMain.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

using test::CategoryOutline;
using test::ChannelOutline;
using test::ChannelsOpml;

const QString kLead = QStringLiteral("Some files of this channel could not be downloaded:");
const QString kDiskFull = QStringLiteral("The disk is full: some files were not saved.");

// Each channel's feed has one item whose text shows a picture of its own, or else the picture as
// the channel's logo; the pictures answer with the status set for them.
class PictureServer {
public:
  PictureServer() {
    for (const int id : {1, 2}) {
      server_.Routes().Get(FeedPath(id),
                           [this, id](const httplib::Request&, httplib::Response& response) {
                             response.set_content(Feed(id), "application/xml");
                           });
      server_.Routes().Get(PicturePath(id),
                           [this](const httplib::Request&, httplib::Response& response) {
                             response.status = pictureStatus;
                             response.set_content(std::string(2000, 'p'), "image/png");
                           });
    }
    server_.Start();
  }

  std::string FeedUrl(int id) const { return server_.Url(FeedPath(id)); }
  std::string PictureUrl(int id) const { return server_.Url(PicturePath(id)); }

  std::atomic<int> pictureStatus{200};
  std::atomic<bool> asLogo{false};

private:
  static std::string FeedPath(int id) { return "/feed" + std::to_string(id) + ".xml"; }
  static std::string PicturePath(int id) { return "/picture" + std::to_string(id) + ".png"; }

  std::string Feed(int id) const {
    const std::string picture = PictureUrl(id);
    const std::string logo = "<image><url>" + picture +
                             "</url><title>Logo</title><link>https://example.org/</link></image>";
    const std::string text = "&lt;img src=&quot;" + picture + "&quot;&gt;";
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Channel " +
           std::to_string(id) + "</title>" + (asLogo ? logo : "") + "<item><title>Story " +
           std::to_string(id) + "</title><link>https://example.org/" + std::to_string(id) +
           "</link><description>" + (asLogo ? "" : text) +
           "</description></item></channel></rss>\n";
  }

  test::LocalHttpServer server_;
};

void OpenChannels(test::Reader& reader, const PictureServer& server, int channels) {
  std::string outlines;
  for (int id = 1; id <= channels; ++id) {
    outlines += ChannelOutline(
        {.id = id, .title = "Channel " + std::to_string(id), .url = server.FeedUrl(id)});
  }
  reader.WriteChannelsFile(ChannelsOpml(CategoryOutline("News", outlines)));
  reader.Open();
}

void AwaitRefreshes(test::Reader& reader) {
  QTRY_VERIFY(!reader.objects->Engine().Busy());
  // The results and ends are queued onto this thread.
  QTest::qWait(50);
}

}  // namespace

class OfflineFailuresUiTest : public QObject {
  Q_OBJECT

private slots:
  void aMissingPictureLeadsTheHeadlinesUntilARefreshBringsIt_data() {
    // A refresh of all channels fetches a logo after the rest of its channel.
    QTest::addColumn<bool>("asLogo");
    QTest::newRow("a picture, the channel opened") << false;
    QTest::newRow("the logo, Refresh All") << true;
  }

  void aMissingPictureLeadsTheHeadlinesUntilARefreshBringsIt() {
    QFETCH(bool, asLogo);
    PictureServer server;
    server.pictureStatus = 404;
    server.asLogo = asLogo;
    test::Reader reader;
    OpenChannels(reader, server, 1);
    if (asLogo) {
      QVERIFY(reader.Window().RunCommand(kCommandRefreshAll));
      AwaitRefreshes(reader);
    }
    // Opening a channel never downloaded refreshes it.
    reader.TapRow(0);
    QTRY_COMPARE(reader.Window().CurrentScreen(), ScreenId::Headlines);
    OwnerDrawnList& list = reader.objects->Headlines().List();
    QTRY_COMPARE(list.RowCount(), 2);
    const QString failure = list.RowText(0, 0);
    QVERIFY2(failure.startsWith(kLead), qPrintable(failure));
    QVERIFY2(failure.contains(QStringLiteral("404")), qPrintable(failure));
    QVERIFY(!list.KeyAt(0));
    QCOMPARE(list.RowText(1, 0), QStringLiteral("Story 1"));
    QVERIFY(reader.messages.shown.empty());

    server.pictureStatus = 200;
    QVERIFY(reader.Window().RunCommand(kCommandRefreshChannel));
    AwaitRefreshes(reader);
    QCOMPARE(list.RowCount(), 1);
    QCOMPARE(list.RowText(0, 0), QStringLiteral("Story 1"));
    QVERIFY(reader.Store().FindChannel(1)->offlineFailures.empty());
  }

  void aFullDiskIsToldOnceAtTheEndOfTheRefresh_data() {
    QTest::addColumn<int>("channels");
    // Opening a channel never downloaded refreshes that one channel.
    QTest::addColumn<bool>("refreshAll");
    QTest::newRow("opening one channel") << 1 << false;
    QTest::newRow("all of two channels") << 2 << true;
  }

  void aFullDiskIsToldOnceAtTheEndOfTheRefresh() {
    QFETCH(int, channels);
    QFETCH(bool, refreshAll);
    PictureServer server;
    test::Reader reader;
    // Every picture is written through a link to a device that is always full.
    for (int id = 1; id <= channels; ++id) {
      fs::create_directories(reader.DataFolder() / ("Channel" + std::to_string(id)));
      const std::u16string name =
          EmbeddedImageFileName(id, ToWide(server.PictureUrl(id))) + u".part";
      fs::create_symlink("/dev/full", reader.DataFolder() / ToNarrow(name));
    }
    OpenChannels(reader, server, channels);
    if (refreshAll) {
      QVERIFY(reader.Window().RunCommand(kCommandRefreshAll));
    } else {
      reader.TapRow(0);
    }
    AwaitRefreshes(reader);
    QCOMPARE(reader.messages.shown.size(), 1u);
    QCOMPARE(reader.messages.shown.front().text, kDiskFull);
    for (int id = 1; id <= channels; ++id) {
      const ChannelPtr channel = reader.Store().FindChannel(id);
      QCOMPARE(channel->ItemCount(), 1);
      QCOMPARE(channel->offlineFailures.size(), 1u);
    }
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::OfflineFailuresUiTest)
#include "OfflineFailuresUiTest.moc"
