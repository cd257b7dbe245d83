// A refresh stuck at a server that misbehaves never holds up the window: while it waits, the
// user-interface thread keeps turning, and Stop Refresh ends it at once without marking the
// channel failed.

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "CommandIds.h"
#include "FaultServer.h"
#include "OwnerDrawnList.h"
#include "RefreshEngine.h"
#include "UiTestMain.h"

namespace tw {

namespace {

using test::CategoryOutline;
using test::ChannelOutline;
using test::ChannelsOpml;
using test::FaultServer;
using test::RssFeed;

constexpr int kIdleIcon = 0;
constexpr int kUpdatingIcon = 1;
// Far above any wait a turn of the event loop should have, far below a blocking transfer.
constexpr qint64 kLongestTurnMs = 1000;
constexpr int kStopWithinMs = 5000;

// A timer at 10 ms on the user-interface thread, and the longest wait between two of its ticks.
class TurnWatch {
public:
  TurnWatch() {
    QObject::connect(&timer_, &QTimer::timeout,
                     [this] { longest_ = std::max(longest_, clock_.restart()); });
    clock_.start();
    timer_.start(10);
  }
  qint64 LongestMs() const { return std::max(longest_, clock_.elapsed()); }

private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 longest_ = 0;
};

}  // namespace

}  // namespace tw

Q_DECLARE_METATYPE(tw::test::FaultServer::Fault)

namespace tw {

class NetworkFaultsUiTest : public QObject {
  Q_OBJECT

private slots:
  void stopRefreshEndsARefreshStuckAtTheServer_data() {
    QTest::addColumn<FaultServer::Fault>("fault");
    QTest::addColumn<QString>("scheme");
    QTest::newRow("never answers") << FaultServer::Fault::NeverAnswers << "http";
    QTest::newRow("one byte a second") << FaultServer::Fault::OneByteASecond << "http";
    QTest::newRow("TLS handshake never answered") << FaultServer::Fault::NeverAnswers << "https";
  }

  void stopRefreshEndsARefreshStuckAtTheServer() {
    QFETCH(FaultServer::Fault, fault);
    QFETCH(QString, scheme);
    FaultServer server(fault);
    test::Reader reader;
    const std::string url = server.Url("/feed.xml", scheme.toStdString());
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News",
        ChannelOutline({.id = 1, .title = "Stuck", .url = url, .items = 2, .newItems = 2}))));
    reader.WriteStoredFeed(1, RssFeed("Stuck", 2));
    reader.Open();
    const ChannelPtr channel = reader.Category().ChannelAt(0);
    QVERIFY(channel);

    const TurnWatch turns;
    QVERIFY(reader.Window().RunCommand(kCommandRefreshAll));
    QTRY_COMPARE(server.Accepted(), 1);
    QTRY_COMPARE(reader.Category().List().Rows().Row(0).image, kUpdatingIcon);
    // Long enough for a wait on the transfer to show as a stalled timer.
    QTest::qWait(1500);
    QVERIFY(reader.objects->Engine().Running());
    QCOMPARE(reader.MenuText(kCommandRefreshAll), QStringLiteral("Stop Refresh"));

    QElapsedTimer stopping;
    stopping.start();
    QVERIFY(reader.Window().RunCommand(kCommandRefreshAll));
    QTRY_VERIFY_WITH_TIMEOUT(!reader.objects->Engine().Running(), kStopWithinMs);
    QVERIFY2(turns.LongestMs() < kLongestTurnMs,
             qPrintable(QString("the event loop stood still for %1 ms").arg(turns.LongestMs())));
    QVERIFY(stopping.elapsed() < kStopWithinMs);

    QTRY_COMPARE(reader.Category().List().Rows().Row(0).image, kIdleIcon);
    QCOMPARE(channel->status, ChannelStatus::Idle);
    QVERIFY(!channel->hasErrors);
    QVERIFY(!channel->errorText);
    QCOMPARE(test::Counts(reader.Category().List()), QStringList({"2/2"}));
    QTRY_VERIFY(!reader.Category().StripShown());
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::NetworkFaultsUiTest)
#include "NetworkFaultsUiTest.moc"
