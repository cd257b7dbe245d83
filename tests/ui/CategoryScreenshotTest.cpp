// Renders the category and welcome screens with real-looking content at the phone sizes into
// the build folder (screenshots/), for a person to look at. The checks only make sure that the
// pictures show the screens.

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "OwnerDrawnList.h"
#include "ProgressBar.h"
#include "SoftKeyBar.h"
#include "Screenshots.h"
#include "UiTestMain.h"

// Lets Platform be a test data column: addColumn and QFETCH below carry the value through QTest's
// type-erased storage. The macro has to stand at global scope, outside the namespace.
Q_DECLARE_METATYPE(tw::Platform)

namespace tw {

namespace {

using test::CategoryOutline;
using test::ChannelOutline;
using test::ChannelsOpml;

constexpr Platform kSmartphone{PlatformKind::Version4Smartphone, true};
constexpr Platform kPocketPcWithoutSoftKeys{PlatformKind::Version3Device, false};

// Two categories with four and two channels, which gives the six rows that renderTheScreens checks
// for. The doubly escaped title of channel 6 reaches the reader as the text "&#8212;", because the
// XML parser undoes only the "&amp;" part.
std::string Subscriptions() {
  return ChannelsOpml(
      CategoryOutline(
          "News",
          ChannelOutline({.id = 1, .title = "Harbour Weekly", .items = 12, .newItems = 3}) +
              ChannelOutline({.id = 2, .title = "Evening Post", .items = 40, .newItems = 12}) +
              ChannelOutline({.id = 3, .title = "City Council Notes", .items = 8}) +
              ChannelOutline(
                  {.id = 4, .title = "Market Close", .items = 20, .newItems = 2, .failed = true})) +
      CategoryOutline(
          "Weather",
          ChannelOutline({.id = 5, .title = "Coastal Weather", .items = 6, .newItems = 6}) +
              ChannelOutline({.id = 6, .title = "Tide Tables &amp;#8212; North Shore"})));
}

// QSize(240, 320) gives "-240x320", so pictures of different sizes do not overwrite each other.
QString Suffix(QSize size) { return QStringLiteral("-%1x%2").arg(size.width()).arg(size.height()); }

}  // namespace

class CategoryScreenshotTest : public QObject {
  Q_OBJECT

private slots:
  void renderTheScreens_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Platform>("platform");
    QTest::newRow("240x320") << QSize(240, 320) << kDesktopPlatform;
    QTest::newRow("480x640") << QSize(480, 640) << kDesktopPlatform;
    QTest::newRow("Smartphone 176x220") << QSize(176, 220) << kSmartphone;
  }

  void renderTheScreens() {
    QFETCH(QSize, size);
    QFETCH(Platform, platform);
    const QString suffix =
        (platform.IsSmartphone ? QStringLiteral("-smartphone") : QString()) + Suffix(size);
    {
      // Nothing is written to this reader's data folder, and the check below relies on it opening
      // on the welcome screen. The braces destroy it before the second reader is built.
      test::Reader reader;
      reader.Open(size, platform);
      QVERIFY(QTest::qWaitForWindowExposed(&reader.Window()));
      QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Welcome);
      test::SaveScreenshot(test::RenderWindow(reader.Window(), false), "welcome" + suffix);
      test::SaveScreenshot(test::RenderWindow(reader.Window(), true), "welcome-menu" + suffix);
    }
    test::Reader reader;
    reader.WriteChannelsFile(Subscriptions());
    reader.Open(size, platform);
    QVERIFY(QTest::qWaitForWindowExposed(&reader.Window()));
    CategoryScreen& screen = reader.Category();
    QCOMPARE(screen.RowCount(), 6);
    // One channel being refreshed, with the strip as a refresh shows it.
    const ChannelPtr updating = screen.ChannelAt(1);
    // The status has to be set before SetChannelIcon, which is handed the channel as it stands at
    // that moment.
    updating->status = ChannelStatus::Updating;
    screen.SetChannelIcon(*updating);
    screen.List().SelectRow(2);
    // This picture has to be taken before ShowStrip; the two category pictures after it both
    // include the strip.
    test::SaveScreenshot(test::RenderWindow(reader.Window(), false), "category" + suffix);
    screen.ShowStrip(true);
    screen.Strip().SetRange(0, 4, 1);
    screen.Strip().SetPosition(1);
    screen.Strip().SetCaptionFromString(StringId::ParsingChannel);
    test::SaveScreenshot(test::RenderWindow(reader.Window(), false), "category-refreshing" + suffix);
    test::SaveScreenshot(test::RenderWindow(reader.Window(), true), "category-menu" + suffix);
  }

  // Welcome screen on a device without soft keys. The fixed name differs from the
  // "welcome-240x320" that the first data row of renderTheScreens writes, so both pictures
  // survive.
  void renderTheWelcomeButton() {
    test::Reader reader;
    reader.Open(QSize(240, 320), kPocketPcWithoutSoftKeys);
    QVERIFY(QTest::qWaitForWindowExposed(&reader.Window()));
    test::SaveScreenshot(test::RenderWindow(reader.Window(), false), "welcome-pocketpc-240x320");
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::CategoryScreenshotTest)
#include "CategoryScreenshotTest.moc"
