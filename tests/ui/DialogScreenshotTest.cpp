// Renders the store's dialogs at the two phone sizes into the build folder (screenshots/), for a
// person to look at: Properties (top, and scrolled to its end), Options, Save As and About. The
// checks only make sure that each picture has the dialog's size and its soft keys at the bottom.

#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "AboutBox.h"
#include "Channel.h"
#include "ChannelPropertiesDialog.h"
#include "ChannelStore.h"
#include "FakeVolumes.h"
#include "OptionsDialog.h"
#include "SaveAsDialog.h"
#include "ShellFakes.h"
#include "StorageLayout.h"
#include "UiTestMain.h"

namespace tw {

namespace {

// Shows each dialog at a given size, checks the grabbed picture and writes it out as a PNG. The
// test runs once for each phone size and builds its dialogs one after another. Options, Save As
// and About draw on one store and storage layout, so the storage volume is set before the options
// dialog is built. This colour is the one expected in the picture's bottom left corner, where the
// soft key bar must reach the edge.
const QColor kBarColour(31, 59, 87);

// A failed check returns from this function alone: the caller goes on to the next dialog, while
// the test still counts as failed.
void Save(QWidget& dialog, const QSize& size, const QString& name) {
  dialog.resize(size);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // Lets posted layout and paint events run before the picture is taken.
  QTest::qWait(0);
  const QImage image = dialog.grab().toImage();
  // The grabbed image is measured in device pixels, so this equality needs a display scale of 1.
  QCOMPARE(image.size(), size);
  QCOMPARE(image.pixelColor(0, size.height() - 1), kBarColour);
  QDir folder(QStringLiteral(TW_SCREENSHOT_DIR));
  // Creates the folder itself together with missing parents, and succeeds if it is already there.
  folder.mkpath(QStringLiteral("."));
  QVERIFY(image.save(
      folder.filePath(QStringLiteral("dialog-%1-%2x%3.png")
                          .arg(name)
                          .arg(size.width())
                          .arg(size.height()))));
}

void MakeSample(Channel& channel) {
  channel.xmlUrl = u"https://www.example.org/news/harbour-weekly/feed.rss";
  channel.title = u"Harbour Weekly";
  channel.userName = u"skipper";
  channel.password = u"l1ghthouse";
  channel.dwnldStories = true;
  channel.updateTime.Set({2024, 3, 0, 5, 14, 30, 0, 0});
}

}  // namespace

class DialogScreenshotTest : public QObject {
  Q_OBJECT

private slots:
  void renderTheDialogsAtPhoneSizes_data() {
    QTest::addColumn<QSize>("size");
    // The row's name is a label for the test log; the file name takes its numbers from the size,
    // as in dialog-options-240x320.png.
    QTest::newRow("240x320") << QSize(240, 320);
    QTest::newRow("480x640") << QSize(480, 640);
  }

  void renderTheDialogsAtPhoneSizes() {
    QFETCH(QSize, size);
    test::FakeVolumes volumes({u"SD Card"});
    ChannelStore store;
    StorageLayout layout(volumes, store.Options());
    test::RecordingMessageBoxes messages;
    const DialogContext context{store, layout, messages, kDesktopPlatform};

    Channel channel;
    MakeSample(channel);
    ChannelPropertiesDialog properties(channel, kDesktopPlatform);
    Save(properties, size, QStringLiteral("properties"));
    // The scroll range depends on the laid-out size, so this has to follow the first Save. The
    // second Save keeps the same size, which leaves the scroll position at the end.
    QScrollBar* scroll = properties.findChild<QScrollArea*>()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    Save(properties, size, QStringLiteral("properties-end"));

    store.Options().StorageVolume = u"\\SD Card";
    OptionsDialog options(context);
    Save(options, size, QStringLiteral("options"));

    SaveAsDialog saveAs(u"Episode 12 - Harbour Talk.mp3", context);
    Save(saveAs, size, QStringLiteral("save-as"));

    AboutBox about(layout.DataFolder(), kDesktopPlatform);
    Save(about, size, QStringLiteral("about"));
    AboutBox narrow(layout.DataFolder(), kDesktopPlatform);
    // The smaller size is rendered in the 240 round alone, so it is written once. Its file does
    // not replace the other About picture, because the size is part of the name.
    if (size.width() == 240) Save(narrow, QSize(176, 220), QStringLiteral("about"));
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::DialogScreenshotTest)
#include "DialogScreenshotTest.moc"
