// The item page as the user reads it in the main window: pages longer than the screen, opened one
// after the other and again after the program starts anew, laid out for the view they are shown
// in, scrolled with the wheel and the keys, and left with Left and Right for the neighbour items.

#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <string>

#include "ChannelListFixtures.h"
#include "CommandIds.h"
#include "HeadlinesScreen.h"
#include "HtmlView.h"
#include "ItemScreen.h"
#include "OwnerDrawnList.h"
#include "Screenshots.h"
#include "StoryScreen.h"
#include "UiTestMain.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

constexpr QSize kWindowSize(480, 640);

// "Pier News": three items whose pages are longer than the screen, the second with a picture on
// the web that the page gives 1200 by 800 pixels and a title full of character references.
struct PierReader : test::Reader {
  PierReader() {
    WriteChannelsFile(test::ChannelsOpml(test::CategoryOutline(
        "News",
        "<outline ID=\"1\" text=\"Pier News\" xmlUrl=\"http://127.0.0.1:9/pier.xml\" "
        "tw_dwnldStories=\"yes\"/>\n")));
    WriteStoredFeed(1, test::ReadFileBytes(test::DataFile("screens/pier_news.xml")));
    for (int place = 1; place <= 3; ++place) {
      fs::create_directories(DataFolder() / "Channel1");
      test::WriteFileBytes(DataFolder() / "Channel1" / ("Story" + std::to_string(place) + ".htm"),
                           "<html><body><p>Story " + std::to_string(place) + "</p></body></html>");
    }
  }

  // The reader as it starts, with the channel's headlines shown.
  void Start() {
    Open(kWindowSize);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    TapRow(0);
    QCOMPARE(window->CurrentScreen(), ScreenId::Headlines);
  }
  // Leaves as the user does, and starts again over the same data folder.
  void Restart() {
    window->close();
    window.reset();
    objects.reset();
    Start();
  }

  void OpenHeadline(int row) {
    test::TapListRow(objects->Headlines().List(), row);
    QCOMPARE(window->CurrentScreen(), ScreenId::Item);
  }
  HtmlView& Page() { return objects->Item().View(); }
  int ShownPlace() { return objects->Item().CurrentItem().position; }
};

// The page is laid out for the view it shows in: its lines wrap at the view's width, nothing
// scrolls sideways, and it scrolls down as far as it is long.
void CheckLaidOutForTheView(HtmlView& page) {
  QTest::qWait(1);
  QCOMPARE(page.document()->textWidth(), qreal(page.viewport()->width()));
  QCOMPARE(page.horizontalScrollBar()->maximum(), 0);
  QVERIFY(!page.horizontalScrollBar()->isVisible());
  QVERIFY(page.verticalScrollBar()->isVisible());
  QCOMPARE(page.verticalScrollBar()->maximum(),
           qRound(page.document()->size().height()) - page.viewport()->height());
}

void Wheel(HtmlView& page, int notches) {
  const QPointF inside(page.viewport()->width() / 2.0, page.viewport()->height() / 2.0);
  QWheelEvent wheel(inside, page.viewport()->mapToGlobal(inside), QPoint(),
                    QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QCoreApplication::sendEvent(page.viewport(), &wheel);
}

// What a reader does on a long page: the wheel and Ctrl+End/Ctrl+Home move it, Right and Left
// lead to the neighbour items.
void CheckReadable(PierReader& reader, int place) {
  HtmlView& page = reader.Page();
  CheckLaidOutForTheView(page);
  QCOMPARE(page.verticalScrollBar()->value(), 0);
  Wheel(page, 3);
  QVERIFY(page.verticalScrollBar()->value() > 0);
  QTest::keyClick(&page, Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(page.verticalScrollBar()->value(), page.verticalScrollBar()->maximum());
  QTest::keyClick(&page, Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(page.verticalScrollBar()->value(), 0);
  QTest::keyClick(&page, Qt::Key_Right);
  QCOMPARE(reader.ShownPlace(), place + 1);
  QTest::keyClick(&reader.Page(), Qt::Key_Left);
  QCOMPARE(reader.ShownPlace(), place);
  CheckLaidOutForTheView(reader.Page());
}

// The longest run of the colour along any row of the area.
int LongestRun(const QImage& image, const QRect& area, const QColor& colour) {
  int longest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    int run = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
      run = image.pixelColor(x, y) == colour ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

}  // namespace

class ItemPageTest : public QObject {
  Q_OBJECT

private slots:
  void everyItemOpenedIsLaidOutForTheViewAlsoAfterARestart() {
    PierReader reader;
    reader.Start();
    for (int round = 0; round < 2; ++round) {
      reader.OpenHeadline(0);
      CheckReadable(reader, 0);
      reader.window->RunCommand(kCommandBack);
      reader.OpenHeadline(1);
      CheckReadable(reader, 1);
      reader.window->RunCommand(kCommandBack);
      reader.OpenHeadline(0);
      CheckLaidOutForTheView(reader.Page());
      if (round == 0) reader.Restart();
    }
  }

  // Next Story moves the item screen on while the story screen is shown: the page put on the
  // hidden item screen is laid out for the size it is seen at when Back leads there.
  void aPageShownOnTheHiddenItemScreenIsLaidOutForItsView() {
    PierReader reader;
    reader.Start();
    reader.OpenHeadline(0);
    const int width = reader.Page().viewport()->width();
    reader.window->RunCommand(kCommandReadStoryOffline);
    QCOMPARE(reader.window->CurrentScreen(), ScreenId::Story);
    reader.window->RunCommand(kCommandNextStory);
    QCOMPARE(reader.ShownPlace(), 1);
    QCOMPARE(reader.Page().document()->textWidth(), qreal(width));
    reader.window->RunCommand(kCommandBack);
    QCOMPARE(reader.window->CurrentScreen(), ScreenId::Item);
    CheckReadable(reader, 1);
  }

  // The second item opened, as a person sees it: the title's references shown as the characters
  // they stand for, the picture that is not there a box with its alt text within the page, and
  // the text beside it wrapping, with no sideways scroll bar.
  void renderTheSecondItemOpened() {
    PierReader reader;
    reader.Start();
    reader.OpenHeadline(0);
    reader.window->RunCommand(kCommandBack);
    reader.OpenHeadline(1);
    HtmlView& page = reader.Page();
    CheckLaidOutForTheView(page);
    QVERIFY(page.toPlainText().contains(
        QString::fromUtf16(u"It\u2019s Rock & Roll on the pier tonight")));
    const QImage image = test::RenderWindow(*reader.window, false);
    test::SaveScreenshot(image, QStringLiteral("item-page-second-item-480x640"));

    // Nothing is drawn in the column a sideways-running page would spill into, right of the
    // text and beside the vertical scroll bar.
    const QRect viewport(page.viewport()->mapTo(reader.window.get(), QPoint()),
                         page.viewport()->size());
    const QRect rightMargin(viewport.right() - 1, viewport.top(), 2, viewport.height());
    QCOMPARE(test::InkIn(image, rightMargin), 0);
    // The picture's frame runs across the page and stops inside it.
    const int frame = LongestRun(image, viewport, QColor(192, 192, 192));
    QVERIFY(frame > viewport.width() / 2);
    QVERIFY(frame < viewport.width());
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::ItemPageTest)
#include "ItemPageTest.moc"
