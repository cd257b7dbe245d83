// Renders the main window as a user would see it, at the two phone sizes, into the build folder
// (screenshots/), for a person to look at. The checks only make sure that the pictures show the
// screen above a soft-key bar.

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <filesystem>
#include <memory>

#include "AppObjects.h"
#include "CommandIds.h"
#include "MainWindow.h"
#include "ShellFakes.h"
#include "SoftKeyBar.h"
#include "TempDir.h"
#include "Screenshots.h"
#include "UiTestMain.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

const QColor kBarColour(31, 59, 87);

// The window, and when asked its Menu popup opened above the right soft key.
}  // namespace

class ShellScreenshotTest : public QObject {
  Q_OBJECT

private slots:
  void renderTheScreensAtPhoneSizes_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("240x320") << QSize(240, 320);
    QTest::newRow("480x640") << QSize(480, 640);
  }

  void renderTheScreensAtPhoneSizes() {
    QFETCH(QSize, size);
    const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
    for (const bool withChannels : {false, true}) {
      test::TempDir documents;
      if (withChannels) {
        fs::create_directories(documents / "TWChannelsData");
        fs::copy_file(test::DataFile("shell/two_channels.opml"),
                      documents / "TWChannelsData/TWChannels.opml");
      }
      test::RecordingMessageBoxes messages;
      test::RecordingUrlOpener links;
      AppObjects objects(std::make_unique<test::FolderVolumes>(documents.Path()));
      MainWindow window(objects, kDesktopPlatform, messages, links);
      window.resize(size);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));

      const QImage shown = test::RenderWindow(window, false);
      QCOMPARE(shown.size(), size);
      QCOMPARE(shown.pixelColor(0, size.height() - 1), kBarColour);
      QVERIFY(shown.pixelColor(0, window.ClientRect().height() - 1) != kBarColour);
      const QString screen = withChannels ? QStringLiteral("category") : QStringLiteral("welcome");
      test::SaveScreenshot(shown, "main-" + screen + suffix);
      test::SaveScreenshot(test::RenderWindow(window, true), "main-" + screen + "-menu" + suffix);
      if (withChannels) {
        window.ShowScreen(ScreenId::Item);
        test::SaveScreenshot(test::RenderWindow(window, true), "main-item-menu" + suffix);
      }
    }
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::ShellScreenshotTest)
#include "ShellScreenshotTest.moc"
