// Renders the store's dialogs at the two phone sizes into the build folder (screenshots/), for a
// person to look at: Properties (top, and scrolled to its end), Options, Save As and About. The
// checks only make sure that each picture has the dialog's size and its soft keys at the bottom,
// except for Options, whose update controls are checked where they stand and what they show.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include "AboutBox.h"
#include "Channel.h"
#include "ChannelPropertiesDialog.h"
#include "ChannelStore.h"
#include "FakeVolumes.h"
#include "IntervalBox.h"
#include "OptionsDialog.h"
#include "SaveAsDialog.h"
#include "ShellFakes.h"
#include "SoftKeyBar.h"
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

void Save(QWidget& dialog, const QSize& size, const QString& name) {
  dialog.resize(size);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QTest::qWait(0);
  const QImage image = dialog.grab().toImage();
  QCOMPARE(image.size(), size);
  QCOMPARE(image.pixelColor(0, size.height() - 1), kBarColour);
  QDir folder(QStringLiteral(TW_SCREENSHOT_DIR));
  folder.mkpath(QStringLiteral("."));
  QVERIFY(image.save(folder.filePath(
      QStringLiteral("dialog-%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()))));
}

// The control's place in the dialog's picture.
QRect PlaceIn(const QWidget& dialog, const QWidget& control) {
  return QRect(control.mapTo(&dialog, QPoint(0, 0)), control.size());
}

// Pixels clearly darker than the background: text and frames.
int DarkPixels(const QImage& image, const QRect& area) {
  int dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) ++dark;
    }
  }
  return dark;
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

  // dialog-options-updates-WxH.png: the volume list, then the check box with its whole text, then
  // the interval indented beneath it, none over another and all inside the dialog above the soft
  // keys.
  void theOptionsDialogsUpdateControlsStandApart() {
    QFETCH(QSize, size);
    test::FakeVolumes volumes({u"SD Card"});
    ChannelStore store;
    store.autoUpdate = true;
    store.updateValue = 45;
    store.updateUnit = UpdateUnit::Minutes;
    StorageLayout layout(volumes, store.Options());
    test::RecordingMessageBoxes messages;
    OptionsDialog options({store, layout, messages, kDesktopPlatform});
    Save(options, size, QStringLiteral("options-updates"));
    const QImage image = options.grab().toImage();

    const QRect list = PlaceIn(options, *options.findChild<QWidget*>(QStringLiteral("volumes")));
    const auto& check = *options.findChild<QCheckBox*>(QStringLiteral("autoUpdate"));
    const QRect box = PlaceIn(options, check);
    const auto& interval = *options.findChild<IntervalBox*>();
    const QRect number = PlaceIn(options, interval.Number());
    const QRect unit = PlaceIn(options, interval.Units());
    const QRect body(0, 0, size.width(), size.height() - options.SoftKeysBar()->height());
    for (const QRect& control : {list, box, number, unit}) QVERIFY(body.contains(control));
    QVERIFY(list.bottom() < box.top());
    QVERIFY(box.bottom() < number.top());
    QCOMPARE(number.top(), unit.top());
    QVERIFY(number.right() < unit.left());
    QVERIFY(number.left() > box.left());
    QVERIFY(check.sizeHint().width() <= box.width());
    QCOMPARE(interval.Units().currentText(), QStringLiteral("Minutes"));
    // What the boxes say is drawn: the check box's text, the number and the unit.
    for (const QRect& control : {box, number, unit}) QVERIFY(DarkPixels(image, control) > 20);
  }

  void theOptionsDialogsUpdateControlsStandApart_data() { renderTheDialogsAtPhoneSizes_data(); }
};

}  // namespace tw

TW_QTEST_MAIN(tw::DialogScreenshotTest)
#include "DialogScreenshotTest.moc"
