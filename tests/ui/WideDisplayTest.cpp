// The first start on a display wide enough for the panes, given to this program by the offscreen
// platform's configuration (a 1600x900 screen): the window opens big enough to show them.

#include <QScreen>
#include <QTest>
#include <filesystem>

#include "MainWindow.h"
#include "ReaderApp.h"
#include "ShellFakes.h"
#include "TempDir.h"
#include "UiTestMain.h"

namespace tw {

namespace fs = std::filesystem;

class WideDisplayTest : public QObject {
  Q_OBJECT

private slots:
  void aFirstStartFitsTheWindowToAWideDisplay() {
    test::TempDir documents;
    const fs::path channels = documents / "TWChannelsData/TWChannels.opml";
    fs::create_directories(channels.parent_path());
    fs::copy_file(test::DataFile("shell/two_channels.opml"), channels);
    ReaderApp app(ReaderSetup{
        kDesktopPlatform, QStringLiteral("wide-display-test"),
        [&documents] { return std::make_unique<test::FolderVolumes>(documents.Path()); },
        std::make_shared<test::RecordingMessageBoxes>(),
        std::make_shared<test::RecordingUrlOpener>(), [](int) {}});
    QVERIFY(app.Start());

    const QRect display = app.Window()->screen()->availableGeometry();
    QCOMPARE(display.width(), 1600);
    const QRect window = app.Window()->geometry();
    QVERIFY(window.width() >= 1000);
    QVERIFY(display.contains(window));
    QVERIFY(app.Window()->SideBySide());
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::WideDisplayTest)
#include "WideDisplayTest.moc"
