/*
 * Drives a shown HtmlView with small pages and judges the result mostly by the pixels its viewport
 * draws, its scroll bars and its signals. Pictures come in distinct flat colours, so a colour
 * found in a grab tells which source a picture was taken from. Helpers turn a grab into counts,
 * runs and rows, and turn a word of the page into a point to click or a number of lines. A folder
 * tree built on disk supplies local pictures both inside and outside the data folder. Two table
 * tests skip the view and call the size functions directly.
 */
#include <QImage>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <filesystem>
#include <memory>

#include "HtmlView.h"
#include "PictureFit.h"
#include "TempDir.h"
#include "UiTestMain.h"

namespace {

using tw::HtmlView;

// Given to the view's constructor and expected back as the first argument of KeyPrev and KeyNext.
constexpr int kControlId = 141;
// The three picture colours stand for where a picture came from: the owner's callback, the data
// folder, or a place the view must not read.
const QColor kOwnerColour(0, 200, 0);
const QColor kLocalColour(0, 0, 230);
const QColor kForbiddenColour(230, 0, 230);
// How the view draws a picture that is not there.
const QColor kMissingFrame(192, 192, 192);
// Compared exactly, so it is only found in numbers when the text is drawn without blended edges.
const QColor kAltTextInk(96, 96, 96);

// RGB32 has no transparency, and PNG stores pixels without loss, so the colour drawn equals the
// one filled in, as long as the tests compare exactly.
QImage Solid(QSize size, const QColor& colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Pixels of the colour in the view's rendering.
int CountColour(HtmlView& view, const QColor& colour) {
  // Grabbing the viewport leaves out the scroll bars, and only the part of the page scrolled into
  // view is seen.
  const QImage image = view.viewport()->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour ? 1 : 0;
  }
  return count;
}

// The longest run of the colour along the row.
int RunOfColour(HtmlView& view, int y, const QColor& colour) {
  const QImage image = view.viewport()->grab().toImage();
  int longest = 0;
  int run = 0;
  for (int x = 0; x < image.width(); ++x) {
    // Any other pixel starts the run anew: two matching pixels, a gap and three more give 3, not
    // 5.
    run = image.pixelColor(x, y) == colour ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// The first row of the view's rendering with a pixel of the colour; -1 for none.
int FirstRowOf(HtmlView& view, const QColor& colour) {
  const QImage image = view.viewport()->grab().toImage();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == colour) return y;
    }
  }
  return -1;
}

// The lines the paragraph holding the word is laid out in.
int LinesOf(HtmlView& view, const QString& word) {
  // Takes the first match. The word must be on the page, because a failed search gives a block
  // without a layout.
  return view.document()->find(word).block().layout()->lineCount();
}

QString LongParagraph() {
  // One paragraph of 1000 characters, so the number of lines it is laid out in shows the width it
  // was wrapped at.
  return QStringLiteral("<p>%1</p>").arg(QStringLiteral("word ").repeated(200));
}

QString LongPage(const QString& last) {
  // The 200 middle paragraphs make the page much taller than the default view, so the last one can
  // only be seen after scrolling.
  return QStringLiteral("<p>start</p>") + QStringLiteral("<p>line</p>").repeated(200) +
         QStringLiteral("<p>%1</p>").arg(last);
}

// Where a word of the page shows, in the view's viewport.
QPoint PointOf(HtmlView& view, const QString& word) {
  // cursorRect gives the place of a cursor's position in viewport coordinates, so the word's two
  // ends need a cursor each. With ends at x 20 and 50 the point is at 35. This holds for a word
  // that is on the page and not split over two lines.
  const QTextCursor found = view.document()->find(word);
  QTextCursor start(view.document());
  start.setPosition(found.selectionStart());
  QTextCursor end(view.document());
  end.setPosition(found.selectionEnd());
  return (view.cursorRect(start).center() + view.cursorRect(end).center()) / 2;
}

// The default size matters to the tests: the blank spot clicked at (200, 300) and the widths that
// count as too wide depend on it.
struct ShownView {
  explicit ShownView(QSize size = QSize(240, 320)) {
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
  }
  HtmlView view{kControlId};
};

// A data folder with the pictures a refresh stores, and pictures and links outside it.
class Pictures {
public:
  Pictures() {
    std::filesystem::create_directories(data / "Channel1");
    std::filesystem::create_directories(outside);
    Solid(QSize(30, 20), kLocalColour)
        .save(QString::fromStdString((data / "Channel1/Image1_1.png").string()));
    Solid(QSize(600, 40), kLocalColour).save(QString::fromStdString((data / "wide.png").string()));
    // The same colour as in the style sheet below, so one count of kForbiddenColour catches either
    // of them.
    Solid(QSize(30, 20), kForbiddenColour)
        .save(QString::fromStdString((outside / "secret.png").string()));
    // The link's own path lies in the data folder while its target does not, so the path as
    // written cannot tell them apart.
    std::filesystem::create_symlink(outside / "secret.png", data / "link.png");
    tw::test::WriteFileBytes(data / "notes.png", "not a picture");
    // #e600e6 is (230, 0, 230), the value of kForbiddenColour: were the sheet applied, the
    // paragraph's background would be counted.
    tw::test::WriteFileBytes(data / "style.css", "p { background-color: #e600e6; }");
  }

  // Works on its own copy of the text; html without placeholders comes back unchanged.
  QString Expand(QString html) const {
    return html.replace(QStringLiteral("{data}"), QString::fromStdString(data.string()))
        .replace(QStringLiteral("{outside}"), QString::fromStdString(outside.string()));
  }

  // Must stay declared before the two paths, which are built from it in declaration order.
  tw::test::TempDir root;
  const std::filesystem::path data = root / "TWChannelsData";
  const std::filesystem::path outside = root / "elsewhere";
};

}  // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data fills the table for the
// slot it is named after. Tests that need a view build their own, so zoom, folder and scroll
// position do not carry over.
class HtmlViewTest : public QObject {
  Q_OBJECT

private slots:
  // Each row gives the page, whether the owner's callback must be asked, and the colour that must
  // appear.
  void onlyTheOwnersAndStoredPicturesAreLoaded_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("ownerAsked");
    QTest::addColumn<QColor>("shown");
    // An invalid colour equals neither picture colour, so such a row demands that neither of them
    // appears.
    const QColor none;
    QTest::newRow("podcast marker")
        << QStringLiteral("<img src=\"tw_podcast_image\">") << true << kOwnerColour;
    QTest::newRow("logo, any case")
        << QStringLiteral("<img src=\"TW_Logo.bmp\">") << true << kOwnerColour;
    QTest::newRow("other name") << QStringLiteral("<img src=\"logo.bmp\">") << false << none;
    QTest::newRow("web picture") << QStringLiteral("<img src=\"http://example.com/a.png\">")
                                 << false << none;
    QTest::newRow("stored picture")
        << QStringLiteral("<img src=\"file://{data}/Channel1/Image1_1.png\">") << false
        << kLocalColour;
    // Backslashes in the address must lead to the same file as slashes.
    QTest::newRow("stored picture, backslashes")
        << QStringLiteral("<img src=\"file://{data}\\Channel1\\Image1_1.png\">") << false
        << kLocalColour;
    // The file exists in the data folder, yet a relative name is not looked up there.
    QTest::newRow("relative name")
        << QStringLiteral("<img src=\"Channel1/Image1_1.png\">") << false << none;
    QTest::newRow("outside the folder")
        << QStringLiteral("<img src=\"file://{outside}/secret.png\">") << false << none;
    // The address begins with the data folder's path and leaves it only through "..", so comparing
    // the beginning of the text would let it pass.
    QTest::newRow("climbing out") << QStringLiteral(
                                         "<img src=\"file://{data}/../elsewhere/secret.png\">")
                                  << false << none;
    QTest::newRow("plain path outside")
        << QStringLiteral("<img src=\"{outside}/secret.png\">") << false << none;
    QTest::newRow("link leading out")
        << QStringLiteral("<img src=\"file://{data}/link.png\">") << false << none;
    // The file is in the allowed folder, but its bytes do not decode as an image.
    QTest::newRow("not a picture")
        << QStringLiteral("<img src=\"file://{data}/notes.png\">") << false << none;
    QTest::newRow("style sheet") << QStringLiteral(
                                        "<html><head><link rel=\"stylesheet\" type=\"text/css\" "
                                        "href=\"file://{data}/style.css\">"
                                        "</head><body><p>styled</p></body></html>")
                                 << false << none;
  }
  void onlyTheOwnersAndStoredPicturesAreLoaded() {
    QFETCH(QString, html);
    QFETCH(bool, ownerAsked);
    QFETCH(QColor, shown);
    const Pictures pictures;
    ShownView shownView;
    HtmlView& view = shownView.view;
    QStringList asked;
    // The callback and the folder are set before the content, so both are in force when the page
    // asks for its pictures.
    view.SetInlineImageSource([&](const QString& name) {
      asked.append(name);
      return Solid(QSize(20, 20), kOwnerColour);
    });
    view.SetDataFolder(pictures.data);
    view.SetContent(pictures.Expand(html));

    // Checks both directions: names that are not the owner's must not reach the callback at all.
    QCOMPARE(!asked.isEmpty(), ownerAsked);
    QCOMPARE(CountColour(view, kOwnerColour) > 0, shown == kOwnerColour);
    QCOMPARE(CountColour(view, kLocalColour) > 0, shown == kLocalColour);
    QCOMPARE(CountColour(view, kForbiddenColour), 0);
  }

  void withoutADataFolderNoLocalPictureShows() {
    const Pictures pictures;
    ShownView shownView;
    shownView.view.SetContent(
        pictures.Expand(QStringLiteral("<img src=\"file://{data}/Channel1/Image1_1.png\">")));
    // The same address does show in the table above once SetDataFolder has been called, so the
    // missing folder makes the difference.
    QCOMPARE(CountColour(shownView.view, kLocalColour), 0);
  }

  void followedLinksAreReportedAsWrittenNotOpened() {
    ShownView shownView;
    HtmlView& view = shownView.view;
    view.SetContent(
        QStringLiteral("<p><a href=\"http://example.com/story?id=1\">Read</a> or <a "
                       "href=\"tw_http://example.com/x\">more</a></p>"));
    // Kept for comparison after the clicks, since following a link must leave the page in place.
    const QString page = view.toPlainText();
    QSignalSpy links(&view, &HtmlView::LinkClicked);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, QStringLiteral("Read")));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, QStringLiteral("more")));
    QCOMPARE(links.count(), 2);
    // The query and the tw_ prefix must arrive exactly as in the href.
    QCOMPARE(links.at(0).at(0).toString(), QStringLiteral("http://example.com/story?id=1"));
    QCOMPARE(links.at(1).at(0).toString(), QStringLiteral("tw_http://example.com/x"));
    QCOMPARE(view.toPlainText(), page);
    // A view that had opened the link itself would now hold its address as the source.
    QVERIFY(view.source().isEmpty());

    // From the keyboard: Tab moves to the next link, Enter follows it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(200, 300));
    // The first Tab reaches "Read" and the second "more", so Enter adds a third signal with the
    // second link's address.
    QTest::keyClick(&view, Qt::Key_Tab);
    QTest::keyClick(&view, Qt::Key_Tab);
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(links.count(), 3);
    QCOMPARE(links.at(2).at(0).toString(), QStringLiteral("tw_http://example.com/x"));
  }

  void aLinkWithinThePageMovesThere() {
    ShownView shownView;
    HtmlView& view = shownView.view;
    // The link stands at the top, where it can be clicked unscrolled, and its target at the far
    // end, so reaching it must move the scroll bar.
    view.SetContent(QStringLiteral("<p><a href=\"#end\">down</a></p>") +
                    LongPage(QStringLiteral("<a name=\"end\">end</a>")));
    QSignalSpy links(&view, &HtmlView::LinkClicked);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, QStringLiteral("down")));
    // The view handles a link to a name on the page itself and does not report it.
    QCOMPARE(links.count(), 0);
    QVERIFY(view.verticalScrollBar()->value() > 0);
  }

  void aNewPageStartsAtTheTop() {
    ShownView shownView;
    HtmlView& view = shownView.view;
    view.SetContent(LongPage(QStringLiteral("first")));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    // Without this the final check would prove nothing, as a page that never scrolled is also at
    // 0.
    QVERIFY(view.verticalScrollBar()->value() > 0);
    view.SetContent(LongPage(QStringLiteral("second")));
    QCOMPARE(view.verticalScrollBar()->value(), 0);
  }

  void textSizesGrowFromSmallestToLargest() {
    ShownView shownView;
    HtmlView& view = shownView.view;
    // The text is the same each time, so a difference in height comes from the zoom level alone.
    const auto pageHeight = [&](int level) {
      view.SetZoom(level);
      view.SetContent(QStringLiteral("<p>one</p><p>two</p><p>three</p>"));
      return view.document()->size().height();
    };
    qreal previous = 0;
    for (int level = 0; level <= 4; ++level) {
      const qreal height = pageHeight(level);
      // Strictly greater, so two levels with the same size fail; starting from 0, the first only
      // has to have some height.
      QVERIFY2(height > previous, qPrintable(QStringLiteral("level %1").arg(level)));
      previous = height;
    }
    const qreal medium = pageHeight(2);
    // Levels outside 0 to 4 give the same height as level 2.
    QCOMPARE(pageHeight(7), medium);
    QCOMPARE(pageHeight(-1), medium);
  }

  void fitToScreenScalesWidePicturesDownAndTextWrapsEitherWay() {
    const Pictures pictures;
    ShownView shownView;
    HtmlView& view = shownView.view;
    view.SetDataFolder(pictures.data);
    view.SetShrink(true);
    view.SetContent(pictures.Expand(QStringLiteral("<img src=\"file://{data}/wide.png\">")) +
                    LongParagraph());
    // Has to cross the picture at both sizes. Fitted to 225 pixels, say, it is 225 * 40 / 600 = 15
    // high, and below a top margin of 4 it still covers row 10.
    const int pictureRow = 10;
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
    const int fitted = RunOfColour(view, pictureRow, kLocalColour);
    QVERIFY(fitted <= view.viewport()->width());
    // The 12 pixels leave room for the page's margins while still requiring the picture to fill
    // the width.
    QVERIFY(fitted >= view.viewport()->width() - 12);
    const int wrappedLines = LinesOf(view, QStringLiteral("word"));
    QVERIFY(wrappedLines > 10);

    // Off, the picture keeps its size and the page scrolls sideways to it; the text still wraps
    // at the view's width.
    view.SetShrink(false);
    // The content is not set again, so the switch must lay out the page already shown.
    QVERIFY(view.horizontalScrollBar()->maximum() > 0);
    QVERIFY(view.document()->size().width() >= 600);
    // The picture starts after the left margin of 4 and runs off the right edge, so all the rest
    // of the row has its colour.
    QCOMPARE(RunOfColour(view, pictureRow, kLocalColour), view.viewport()->width() - 4);
    QCOMPARE(LinesOf(view, QStringLiteral("word")), wrappedLines);

    // A picture narrower than the view keeps its own size.
    view.SetShrink(true);
    // With 800 pixels there is room for all 600, and fitting must not enlarge the picture to fill
    // the view.
    view.resize(800, 320);
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(RunOfColour(view, pictureRow, kLocalColour), 600);
  }

  // A picture the page cannot show (on the web, or never stored) would otherwise hold the room
  // the page gave it and push the text beside it off the right edge.
  void aMissingPictureIsABoxForItsAltTextNoWiderThanTheView_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("fit");
    const QString declared = QStringLiteral(
        "<img src=\"http://example.com/pier.jpg\" width=\"1200\" height=\"800\" alt=\"Pier\">");
    QTest::newRow("declared 1200 wide, fit") << declared << true;
    QTest::newRow("declared 1200 wide, no fit") << declared << false;
    QTest::newRow("no size given")
        << QStringLiteral("<img src=\"http://example.com/pier.jpg\" alt=\"Pier\">") << true;
    // This file exists, but as it may not be loaded it has to look the same as a missing one.
    QTest::newRow("outside the data folder")
        << QStringLiteral("<img src=\"file://{outside}/secret.png\" width=\"900\" alt=\"Pier\">")
        << false;
  }
  void aMissingPictureIsABoxForItsAltTextNoWiderThanTheView() {
    QFETCH(QString, picture);
    QFETCH(bool, fit);
    const Pictures pictures;
    ShownView shownView;
    HtmlView& view = shownView.view;
    view.SetDataFolder(pictures.data);
    // Smoothing would blend the letters' edges with the background, and the count of kAltTextInk
    // below needs exact pixels.
    view.SetClearType(false);
    view.SetShrink(fit);
    view.SetContent(
        pictures.Expand(QStringLiteral("<p>%1 Text beside the picture.</p>").arg(picture)));

    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
    const QPoint beside = PointOf(view, QStringLiteral("beside"));
    QVERIFY(beside.x() > 0 && beside.x() < view.viewport()->width());
    // The box is framed and shows the alt text.
    const int frameTop = FirstRowOf(view, kMissingFrame);
    QVERIFY(frameTop >= 0);
    QVERIFY(RunOfColour(view, frameTop, kMissingFrame) <= view.viewport()->width());
    QVERIFY(CountColour(view, kAltTextInk) > 10);
    QCOMPARE(CountColour(view, kForbiddenColour), 0);
  }

  // "page" is the size the page declares, with 0 or an invalid size for what it leaves out;
  // "available" is the width to stay within.
  void missingPictureBoxes_data() {
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QSizeF>("altText");
    QTest::addColumn<qreal>("available");
    QTest::addColumn<QSizeF>("box");
    // The width shrinks from 1200 to 300, a quarter, and the height follows from 800 to 200.
    QTest::newRow("declared, too wide")
        << QSizeF(1200, 800) << QSizeF(40, 16) << 300.0 << QSizeF(300, 200);
    QTest::newRow("declared, fits")
        << QSizeF(120, 80) << QSizeF(40, 16) << 300.0 << QSizeF(120, 80);
    // The width is cut to the limit, and the undeclared height comes from the alt text.
    QTest::newRow("width only") << QSizeF(1200, 0) << QSizeF(40, 16) << 300.0 << QSizeF(300, 16);
    QTest::newRow("height only") << QSizeF(0, 50) << QSizeF(40, 16) << 300.0 << QSizeF(40, 50);
    QTest::newRow("alt text only") << QSizeF() << QSizeF(40, 16) << 300.0 << QSizeF(40, 16);
    // A default QSizeF is -1 by -1, and the box must come out as 0 by 0, not negative.
    QTest::newRow("nothing") << QSizeF() << QSizeF() << 300.0 << QSizeF(0, 0);
    // An available width of 0 sets no limit, so the declared size stays whole.
    QTest::newRow("no width known yet")
        << QSizeF(1200, 800) << QSizeF() << 0.0 << QSizeF(1200, 800);
  }
  void missingPictureBoxes() {
    QFETCH(QSizeF, page);
    QFETCH(QSizeF, altText);
    QFETCH(qreal, available);
    QFETCH(QSizeF, box);
    QCOMPARE(tw::MissingPictureSize(page, altText, available), box);
  }

  // "natural" is the picture's own size, used for whatever the page does not declare.
  void pictureSizes_data() {
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<qreal>("available");
    QTest::addColumn<QSizeF>("shown");
    QTest::newRow("own size, too wide") << QSizeF() << QSize(600, 40) << 300.0 << QSizeF(300, 20);
    QTest::newRow("own size, fits") << QSizeF() << QSize(200, 40) << 300.0 << QSizeF(200, 40);
    // A width of 400 alone gives a height of 400 * 40 / 600, about 26.7; halving both to fit 200
    // leaves 40 / 3.
    QTest::newRow("page width, too wide")
        << QSizeF(400, 0) << QSize(600, 40) << 200.0 << QSizeF(200, 40.0 / 3);
    // Height 80 doubles the picture to 1200 by 80, and the limit of 600 halves it back to 600 by
    // 40.
    QTest::newRow("page height only")
        << QSizeF(0, 80) << QSize(600, 40) << 600.0 << QSizeF(600, 40);
    // A size declared in full is taken as it is, even where it changes the picture's proportions.
    QTest::newRow("page size fits")
        << QSizeF(100, 50) << QSize(600, 40) << 300.0 << QSizeF(100, 50);
    QTest::newRow("no fitting") << QSizeF() << QSize(600, 40) << 0.0 << QSizeF(600, 40);
  }
  void pictureSizes() {
    QFETCH(QSizeF, page);
    QFETCH(QSize, natural);
    QFETCH(qreal, available);
    QFETCH(QSizeF, shown);
    QCOMPARE(tw::ShownPictureSize(page, natural, available), shown);
  }

  void leftAndRightMoveBetweenItemsUnlessThePageScrollsSideways() {
    const Pictures pictures;
    ShownView shownView;
    HtmlView& view = shownView.view;
    view.SetDataFolder(pictures.data);
    // The spies count through the whole test: one signal each way per round makes 2, and later
    // presses that scroll must leave that number unchanged.
    QSignalSpy previous(&view, &HtmlView::KeyPrev);
    QSignalSpy next(&view, &HtmlView::KeyNext);
    // Text wraps with Fit to Screen on or off, so the keys go on to the neighbour items.
    for (const bool fit : {true, false}) {
      view.SetShrink(fit);
      view.SetContent(LongParagraph());
      QTest::keyClick(&view, Qt::Key_Left);
      QTest::keyClick(&view, Qt::Key_Right);
    }
    QCOMPARE(previous.count(), 2);
    QCOMPARE(previous.front().front().toInt(), kControlId);
    QCOMPARE(next.count(), 2);
    QCOMPARE(next.front().front().toInt(), kControlId);

    // A picture that keeps its own size makes the page wider than the view.
    view.SetContent(pictures.Expand(QStringLiteral("<img src=\"file://{data}/wide.png\">")) +
                    LongParagraph());
    // The loop ended with SetShrink(false), which is still in force, so the picture keeps its 600
    // pixels.
    QVERIFY(view.horizontalScrollBar()->maximum() > 0);
    // Right comes first so that Left has somewhere to scroll back to.
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Left);
    QCOMPARE(previous.count(), 2);
    QCOMPARE(next.count(), 2);
    // Ends on Right alone, as the pair before it could have left the bar at 0 without scrolling.
    QTest::keyClick(&view, Qt::Key_Right);
    QVERIFY(view.horizontalScrollBar()->value() > 0);
  }

  void clearTypeSmoothsTheText() {
    ShownView shownView;
    HtmlView& view = shownView.view;
    // Counts the different pixel values in the rendering: plain text gives two, ink and
    // background, and smoothed edges add shades between them.
    const auto colours = [&](bool clearType) {
      view.SetClearType(clearType);
      view.SetContent(QStringLiteral("<p style=\"font-size: 28px\">Smooth Words</p>"));
      const QImage image = view.viewport()->grab().toImage();
      QSet<QRgb> found;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) found.insert(image.pixel(x, y));
      }
      return found.size();
    };
    QCOMPARE(colours(false), 2);
    QVERIFY(colours(true) > 2);
  }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included here,
// after the class.
TW_QTEST_MAIN(HtmlViewTest)
#include "HtmlViewTest.moc"
