// The About box: the banner that fits the screen's width, the name in bold, the version line,
// the line telling where the data lives, and OK.

#include <QDir>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "AboutBox.h"
#include "BundledResources.h"
#include "DialogTestSupport.h"
#include "UiTestMain.h"

namespace tw {

namespace {

constexpr Platform kSmartphone{PlatformKind::Version4Smartphone, true};
constexpr Platform kPocketPc{PlatformKind::Version3PocketPc, false};

// The banner shown, by its width in pixels; 0 when none is.
int ShownBannerWidth(const AboutBox& box) {
  int shown = 0;
  for (const QLabel* label : box.findChildren<QLabel*>()) {
    // isVisible() is also false while the box itself is hidden, so the box has to be shown before
    // its banner can be counted.
    if (label->pixmap().isNull() || !label->isVisible()) continue;
    // Two banners at once give -1, a width that no row of the table expects.
    if (shown != 0) return -1;
    shown = label->pixmap().width();
  }
  return shown;
}

// The box must have a label of this object name: findChild gives null for an unknown one, and the
// result is dereferenced at once.
QLabel& Line(const AboutBox& box, const char* name) {
  return *box.findChild<QLabel*>(QString::fromLatin1(name));
}

}  // namespace

// Qt Test runs each private slot as a test of its own and takes the rows for
// theBannerFitsTheScreensWidth from the slot of the same name ending in _data.
class AboutBoxTest : public QObject {
  Q_OBJECT

private slots:
  void theBannerFitsTheScreensWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("banner");
    QTest::newRow("176 pixels") << 176 << 176;
    // The change of banner lies between 219 and 220, so at 220 the expected banner is 20 pixels
    // wider than the box.
    QTest::newRow("219 pixels") << 219 << 176;
    QTest::newRow("220 pixels") << 220 << 240;
    QTest::newRow("240 pixels") << 240 << 240;
    QTest::newRow("480 pixels") << 480 << 240;
  }

  void theBannerFitsTheScreensWidth() {
    QFETCH(int, width);
    AboutBox box(std::filesystem::path("/srv/data/TWChannelsData"), kDesktopPlatform);
    box.resize(width, 220);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTEST(ShownBannerWidth(box), "banner");
  }

  void showsTheNameInBoldAndTheVersion() {
    AboutBox box(std::filesystem::path("/srv/data/TWChannelsData"), kDesktopPlatform);
    box.resize(240, 320);
    box.show();
    QCOMPARE(box.windowTitle(), QStringLiteral("About Tidewire"));
    QCOMPARE(Line(box, "programName").text(), QStringLiteral("Tidewire Pro"));
    QVERIFY(Line(box, "programName").font().bold());
    QCOMPARE(Line(box, "version").text(), QStringLiteral("version 2.0"));
    QVERIFY(!Line(box, "version").font().bold());
    QCOMPARE(Line(box, "dataFolder").text(), QStringLiteral("Data: /srv/data/TWChannelsData"));
  }

  void theLinesStayCentredOnEveryWidth() {
    AboutBox box(std::nullopt, kDesktopPlatform);
    box.show();
    for (const int width : {176, 240, 480}) {
      box.resize(width, 320);
      // Lets pending events run, so that the layout has followed the resize before the geometry is
      // read.
      QTest::qWait(0);
      const QRect name = Line(box, "programName").geometry();
      // QRect::right() is left + width - 1, hence the extra 1. A label 100 wide at 38 in a box of
      // 176 has its right at 137, which leaves 176 - 137 - 1 = 38 on the other side. One pixel of
      // difference is allowed because an odd remainder cannot be split evenly.
      QVERIFY(std::abs(name.left() - (width - name.right() - 1)) <= 1);
      QVERIFY(name.right() < width);
    }
    QCOMPARE(Line(box, "dataFolder").text(), QStringLiteral("No data folder"));
  }

  void aLongDataFolderKeepsItsBeginningAndEnd() {
    // The folder lies under the home folder, which the line must shorten to "~"; the rest is long
    // enough to need an ellipsis at 240 pixels.
    const std::filesystem::path folder =
        std::filesystem::path(QDir::homePath().toStdString()) /
        "a/very/long/chain/of/folders/that/goes/on/and/on/Documents/TWChannelsData";
    AboutBox box(folder, kDesktopPlatform);
    box.resize(240, 320);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QLabel& line = Line(box, "dataFolder");
    QVERIFY2(line.text().startsWith(QStringLiteral("Data: ~/a/")), qPrintable(line.text()));
    QVERIFY(line.text().endsWith(QStringLiteral("\u2026/TWChannelsData")));
    QVERIFY(line.text().contains(QChar(0x2026)));
    QVERIFY(line.fontMetrics().horizontalAdvance(line.text()) <= line.width());
    QVERIFY(line.toolTip().endsWith(QStringLiteral("/Documents/TWChannelsData")));
  }

  void okClosesTheBox() {
    // Both of these kinds close by the OK soft key; the Pocket PC below has no soft key bar and
    // closes by its done button instead.
    for (const Platform& platform : {kDesktopPlatform, kSmartphone}) {
      AboutBox box(std::nullopt, platform);
      box.show();
      QVERIFY(test::ClickSoftKey(box, QStringLiteral("OK")));
      QCOMPARE(box.result(), int(QDialog::Accepted));
      QVERIFY(!box.isVisible());
    }
    AboutBox pocketPc(std::nullopt, kPocketPc);
    pocketPc.show();
    QVERIFY(!pocketPc.SoftKeysBar());
    QTest::mouseClick(pocketPc.findChild<QPushButton*>(QStringLiteral("doneButton")),
                      Qt::LeftButton);
    QCOMPARE(pocketPc.result(), int(QDialog::Accepted));
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::AboutBoxTest)
#include "AboutBoxTest.moc"
