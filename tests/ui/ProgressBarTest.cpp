/*
 * Tests the progress strip from two sides: the plain geometry and font functions are called with
 * numbers, and a strip is grabbed as an image whose pixels are compared with known colours. Most
 * of the pixel tests dress the strip in a fixed palette and an unsmoothed font first, so that
 * exact colour equality can be asked for. They then compute the strip's geometry again from its
 * size and font to learn which columns to look at. That geometry takes its range from the test and
 * not from the strip, so the two must be kept in step by hand.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QSet>
#include <QTest>
#include <cstdlib>

#include "ProgressBar.h"
#include "Resources.h"
#include "UiTestMain.h"

namespace {

using tw::ProgressBar;
using tw::ProgressRange;
using tw::ProgressStripGeometry;

// The four colours differ from one another, so a pixel that equals one of them tells which part of
// the strip it belongs to.
const QColor kEmpty(250, 240, 200);
const QColor kFilled(20, 60, 160);
const QColor kFrame(0, 0, 0);
const QColor kFace(192, 192, 192);

// Big, unsmoothed glyphs: every caption pixel is exactly the ink or the bar under it.
void Dress(ProgressBar& strip, int width) {
  QPalette palette;
  palette.setColor(QPalette::Base, kEmpty);
  palette.setColor(QPalette::Highlight, kFilled);
  palette.setColor(QPalette::Shadow, kFrame);
  palette.setColor(QPalette::Button, kFace);
  strip.setPalette(palette);
  QFont font(QStringLiteral("DejaVu Sans"));
  // Integer division scales the glyphs with the strip: 240 wide gives 20 pixels, 480 gives 40, so
  // a caption covers a similar share of either width.
  font.setPixelSize(width / 12);
  font.setStyleStrategy(QFont::NoAntialias);
  strip.setFont(font);
  // The font has to be set before this, because StripHeight follows the caption font. Resized
  // earlier, the strip would keep the height of the old font.
  strip.resize(width, strip.StripHeight());
}

// Measures with the reduced caption font, not with the strip's own font, as the text height must
// be that of the caption. The range must repeat what the test gave to SetRange and SetPosition,
// otherwise the columns looked at are not those that were painted.
ProgressStripGeometry GeometryOf(const ProgressBar& strip, const ProgressRange& range) {
  const int textHeight = QFontMetrics(tw::CaptionFontFrom(strip.font())).height();
  return tw::ComputeProgressStripGeometry(strip.size(), textHeight, range);
}

// The colours found in the columns [from, to) of the client rectangle.
QSet<QRgb> ColoursIn(const QImage& image, const QRect& client, int from, int to) {
  QSet<QRgb> colours;
  // QRect::bottom() is the last row inside the rectangle, hence the <=, while the column limit is
  // one past the end. An empty column span gives an empty set.
  for (int y = client.top(); y <= client.bottom(); ++y) {
    for (int x = from; x < to; ++x) colours.insert(image.pixel(x, y));
  }
  return colours;
}

// Smoothed glyphs reach their ink only in their thickest strokes, if at all.
bool HasColourNear(const QSet<QRgb>& colours, const QColor& target) {
  constexpr int kTolerance = 48;
  for (const QRgb colour : colours) {
    // The three channels must be near the target in the same pixel. For a target red of 100, reds
    // from 52 to 148 pass, and green and blue are judged likewise.
    if (std::abs(qRed(colour) - target.red()) <= kTolerance &&
        std::abs(qGreen(colour) - target.green()) <= kTolerance &&
        std::abs(qBlue(colour) - target.blue()) <= kTolerance) {
      return true;
    }
  }
  return false;
}

// QColor::rgb() returns an opaque value, so it equals what QImage::pixel() gives for an opaque
// pixel of that colour.
QRgb Rgb(const QColor& colour) { return colour.rgb(); }
QRgb Inverse(const QColor& colour) { return tw::InverseColour(colour).rgb(); }

void SaveScreenshot(const QImage& image, const QString& name) {
  // Pictures go beside the test program. The results of mkpath and save are not looked at, so a
  // picture that cannot be written does not fail a test.
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  QDir().mkpath(folder);
  image.save(folder + QLatin1Char('/') + name);
}

// Counts the paint events sent to the widget it is installed on, so a test can tell a repaint done
// inside a call from one left for the event loop.
class PaintCounter : public QObject {
public:
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // Returning false passes the event on, so the watched widget still paints as usual.
    return false;
  }
};

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class ProgressBarTest : public QObject {
  Q_OBJECT

private slots:
  void stripHeightFollowsTheCaptionFont_data() {
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("stripHeight");
    // The bar is the text height + 4 but at least 12, and the strip adds 5. A text of 1 would give
    // 5, is raised to 12 and makes 17; a text of 9 gives 13 and makes 18.
    QTest::newRow("tiny") << 1 << 17;
    QTest::newRow("8 pixels, bar of 12") << 8 << 17;
    QTest::newRow("9 pixels, bar of 13") << 9 << 18;
    QTest::newRow("11 pixels") << 11 << 20;
    QTest::newRow("30 pixels") << 30 << 39;
  }
  void stripHeightFollowsTheCaptionFont() {
    QFETCH(int, textHeight);
    QFETCH(int, stripHeight);
    QCOMPARE(tw::StripHeightForTextHeight(textHeight), stripHeight);
  }

  void captionFontIsTheSystemFontAtNinetyTwoPercent() {
    QFont font;
    font.setPixelSize(13);
    // 92 percent of 13 is 11.96, and the expected 11 shows that the size is cut off, not rounded.
    QCOMPARE(tw::CaptionFontFrom(font).pixelSize(), 11);
    font.setPixelSize(100);
    QCOMPARE(tw::CaptionFontFrom(font).pixelSize(), 92);
    font.setBold(true);
    QVERIFY(tw::CaptionFontFrom(font).bold());
  }

  // The bar sits one pixel in from each side, text height + 4 high, centred in the strip.
  void barIsDrawnInsideTheStripWithItsFrame() {
    ProgressBar strip;
    Dress(strip, 240);
    const int textHeight = QFontMetrics(tw::CaptionFontFrom(strip.font())).height();
    // Bar height of text + 4, and 5 more for the strip. This holds because the text at this width
    // is tall enough to stay clear of the smallest bar height.
    QCOMPARE(strip.StripHeight(), textHeight + 9);

    const QImage image = strip.grab().toImage();
    const int middle = strip.height() / 2;
    QCOMPARE(image.pixel(0, middle), Rgb(kFace));
    QCOMPARE(image.pixel(1, middle), Rgb(kFrame));
    QCOMPARE(image.pixel(238, middle), Rgb(kFrame));
    QCOMPARE(image.pixel(239, middle), Rgb(kFace));
    int frameRows = 0;
    // Column 1 is the left edge of the bar's frame, so its frame-coloured pixels counted from top
    // to bottom give the bar's height.
    for (int y = 0; y < image.height(); ++y) frameRows += image.pixel(1, y) == Rgb(kFrame) ? 1 : 0;
    QCOMPARE(frameRows, textHeight + 4);
  }

  void captionSplitsWhereTheFillEnds_data() {
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("fillWidth");
    QTest::addColumn<int>("split");
    // The client starts at x 2 and is the strip's width - 4 wide.
    QTest::newRow("even width, half way") << 104 << 0 << 2 << 1 << 50 << 52;
    // The client is 101 wide, so half is 50.5: the fill is cut to 50, but the caption splits at 2
    // + 51 = 53. With an even width both edges meet.
    QTest::newRow("odd width, half way: one pixel right") << 105 << 0 << 2 << 1 << 50 << 53;
    QTest::newRow("start") << 104 << 0 << 6 << 0 << 0 << 2;
    QTest::newRow("end") << 104 << 0 << 6 << 6 << 100 << 102;
    QTest::newRow("past the end shows the end") << 104 << 0 << 6 << 9 << 100 << 102;
    QTest::newRow("before the start shows the start") << 104 << 0 << 6 << -3 << 0 << 2;
    // A range without length has no fill, yet the caption still splits in the middle: 2 + 100 / 2
    // = 52. The position plays no part here.
    QTest::newRow("empty range: middle") << 104 << 5 << 5 << 5 << 0 << 52;
    QTest::newRow("inverted range: middle") << 105 << 9 << 1 << 5 << 0 << 53;
    QTest::newRow("range not from 0") << 104 << 10 << 20 << 15 << 50 << 52;
    // A width of 100 times a position of 1000000000 is more than a 32-bit int holds, so the row
    // fails if the product is formed in one.
    QTest::newRow("byte counts") << 104 << 0 << 2000000000 << 1000000000 << 50 << 52;
  }
  void captionSplitsWhereTheFillEnds() {
    QFETCH(int, stripWidth);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, position);
    QFETCH(int, fillWidth);
    QFETCH(int, split);
    const ProgressStripGeometry geometry =
        tw::ComputeProgressStripGeometry(QSize(stripWidth, 20), 11, {low, high, position});
    QCOMPARE(geometry.client.left(), 2);
    QCOMPARE(geometry.filled.left(), 2);
    QCOMPARE(geometry.filled.width(), fillWidth);
    QCOMPARE(geometry.captionSplit, split);
    QCOMPARE(geometry.captionOverFilled.left(), 2);
    QCOMPARE(geometry.captionOverEmpty.left(), split);
    // The ends are compared as left + width because QRect::right() is one less than that. At the
    // end of the range this part has width 0 and the sum still holds.
    QCOMPARE(geometry.captionOverEmpty.left() + geometry.captionOverEmpty.width(),
             geometry.client.left() + geometry.client.width());
  }

  // Over each part the caption takes the inverse of the colour under it, wherever the edge runs.
  void captionIsDrawnInTheInverseOfEachPart_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("position");
    for (const int width : {240, 480}) {
      for (const int position : {0, 2, 4}) {
        QTest::addRow("%d wide, %d of 4", width, position) << width << position;
      }
    }
  }
  void captionIsDrawnInTheInverseOfEachPart() {
    QFETCH(int, width);
    QFETCH(int, position);
    ProgressBar strip;
    Dress(strip, width);
    strip.SetRange(0, 4, 1);
    strip.SetPosition(position);
    // Ten wide letters put ink on both sides of the split. A half without ink would lack the
    // inverse colour in its set and fail the comparison below.
    strip.SetCaption(QStringLiteral("MMMMMMMMMM"));
    const QImage image = strip.grab().toImage();
    SaveScreenshot(image, QStringLiteral("strip-%1-%2of4.png").arg(width).arg(position));

    const ProgressStripGeometry geometry = GeometryOf(strip, {0, 4, position});
    const int left = geometry.client.left();
    const int right = left + geometry.client.width();
    // Clients of 236 and 476 pixels halve exactly, so the split is also the edge of the fill. With
    // an odd width, the column between the two edges would bring the empty colour into the filled
    // set.
    const int split = geometry.captionSplit;
    const QSet<QRgb> overFilled = ColoursIn(image, geometry.client, left, std::min(split, right));
    const QSet<QRgb> overEmpty = ColoursIn(image, geometry.client, split, right);
    const QSet<QRgb> everything = ColoursIn(image, geometry.client, left, right);

    if (position == 0) {
      // At either end one part has no width, so the whole client is compared. Equality of sets
      // also rejects a third colour, such as a piece of the frame or a blended glyph edge.
      QCOMPARE(everything, (QSet<QRgb>{Rgb(kEmpty), Inverse(kEmpty)}));
    } else if (position == 4) {
      QCOMPARE(everything, (QSet<QRgb>{Rgb(kFilled), Inverse(kFilled)}));
    } else {
      QCOMPARE(overFilled, (QSet<QRgb>{Rgb(kFilled), Inverse(kFilled)}));
      QCOMPARE(overEmpty, (QSet<QRgb>{Rgb(kEmpty), Inverse(kEmpty)}));
    }
  }

  // With the desktop's own colours and smoothed text the caption still shows over both parts.
  void captionReadsOverBothPartsInTheDesktopLook_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("240 wide") << 240;
    QTest::newRow("480 wide") << 480;
  }
  void captionReadsOverBothPartsInTheDesktopLook() {
    QFETCH(int, width);
    ProgressBar strip;
    // Dress is left out on purpose of the check: palette and font stay those of the platform, and
    // the expected colours are read from the strip's palette further down.
    strip.resize(width, strip.StripHeight());
    strip.SetRange(0, 6, 1);
    strip.SetPosition(3);
    strip.SetCaptionFromString(tw::StringId::DownloadingChannel);
    const QImage image = strip.grab().toImage();
    SaveScreenshot(image, QStringLiteral("strip-desktop-%1.png").arg(width));

    const ProgressStripGeometry geometry = GeometryOf(strip, {0, 6, 3});
    const int left = geometry.client.left();
    const int split = geometry.captionSplit;
    const QColor filled = strip.palette().color(QPalette::Highlight);
    const QColor empty = strip.palette().color(QPalette::Base);
    const QSet<QRgb> overFilled = ColoursIn(image, geometry.client, left, split);
    const QSet<QRgb> overEmpty =
        ColoursIn(image, geometry.client, split, left + geometry.client.width());
    // Each half must show its own ink and must not show the ink of the other half, so a caption
    // drawn in one colour throughout fails.
    QVERIFY(HasColourNear(overFilled, tw::InverseColour(filled)));
    QVERIFY(!HasColourNear(overFilled, tw::InverseColour(empty)));
    QVERIFY(HasColourNear(overEmpty, tw::InverseColour(empty)));
    QVERIFY(!HasColourNear(overEmpty, tw::InverseColour(filled)));
  }

  void stepsMoveTheFillAndStopAtTheEnd() {
    ProgressBar strip;
    Dress(strip, 240);
    strip.SetRange(0, 4, 1);
    strip.SetPosition(0);
    // filled.right() is the last filled column. With a client of 236 the half fill covers columns
    // 2 to 119, so atHalf lies at 119 and beyondHalf at 120, the first empty one.
    const QPoint atHalf = GeometryOf(strip, {0, 4, 2}).filled.topRight() + QPoint(0, 1);
    const QPoint beyondHalf = atHalf + QPoint(1, 0);
    const QPoint atEnd(GeometryOf(strip, {0, 4, 4}).filled.right(), atHalf.y());

    strip.Step();
    strip.Step();
    QImage image = strip.grab().toImage();
    QCOMPARE(image.pixel(atHalf), Rgb(kFilled));
    QCOMPARE(image.pixel(beyondHalf), Rgb(kEmpty));

    // These five steps make seven in a range of four, so the fill must stay at the end and not
    // start over.
    for (int i = 0; i < 5; ++i) strip.Step();
    image = strip.grab().toImage();
    QCOMPARE(image.pixel(atEnd), Rgb(kFilled));
    // Going back must also clear what was filled: column 120 turns empty again.
    strip.SetPosition(2);
    QCOMPARE(strip.grab().toImage().pixel(beyondHalf), Rgb(kEmpty));
  }

  // A new step shows even while the position stays where it was.
  void settingTheCaptionRepaintsAtOnce() {
    ProgressBar strip;
    Dress(strip, 240);
    strip.show();
    // The first paints have to be over before the counter is installed, or they would be counted
    // too.
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    PaintCounter counter;
    strip.installEventFilter(&counter);
    strip.SetCaption(QStringLiteral("parsing channel file"));
    // The event loop does not run between SetCaption and this line, so a count of 1 means that the
    // strip painted inside the call. A paint merely scheduled would leave 0.
    QCOMPARE(counter.paints, 1);
  }

  void captionFromTheStringTable() {
    ProgressBar strip;
    Dress(strip, 240);
    strip.SetCaption(QStringLiteral("MMMM"));
    const QImage before = strip.grab().toImage();
    // No string id means that the caption stays as it is, so the picture must not change.
    strip.SetCaptionFromString(std::nullopt);
    QCOMPARE(strip.grab().toImage(), before);

    ProgressBar reference;
    Dress(reference, 240);
    reference.SetCaption(
        QString::fromStdU16String(tw::ResourceString(tw::StringId::DownloadingChannel)));
    strip.SetCaptionFromString(tw::StringId::DownloadingChannel);
    QCOMPARE(strip.grab().toImage(), reference.grab().toImage());
    // Without this, the comparison above could pass for two strips that both failed to draw the
    // new caption.
    QVERIFY(strip.grab().toImage() != before);
  }
};

TW_QTEST_MAIN(ProgressBarTest)
#include "ProgressBarTest.moc"
