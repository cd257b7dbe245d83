// The headlines screen on its own: the rows as drawn, the orders and the filter, the error row,
// the layout, and what choosing or moving reports.

#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "BundledResources.h"
#include "ChannelListFixtures.h"
#include "ChannelStore.h"
#include "HeadlineOrder.h"
#include "HeadlineRowPainter.h"
#include "HeadlinesScreen.h"
#include "HtmlView.h"
#include "OwnerDrawnList.h"
#include "ReadingFixtures.h"
#include "RowLayout.h"
#include "ShellFakes.h"
#include "StorageLayout.h"
#include "StorageNames.h"
#include "TempDir.h"
#include "TransparentColour.h"
#include "UiTestMain.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

using test::ItemSpec;

// Feed order: two read items and two unread ones, one of them without a date.
ChannelPtr MixedChannel() {
  // The fields are title, date and read flag. The dates run 5, 7, 6 March and the flags read,
  // unread, unread, read, so sorting by date or by read state gives an order unlike the feed's.
  // Other tests address these items by index: 0 ferry, 1 storm, 2 lighthouse, 3 undated.
  return test::MakeChannel(7, u"Harbour Weekly",
                           {{u"Ferry timetable", u"Mon, 05 Mar 2007 08:00:00 GMT", true},
                            {u"Storm warning", u"Wed, 07 Mar 2007 21:05:00 GMT", false},
                            {u"Lighthouse open day", u"Tue, 06 Mar 2007 12:30:00 GMT", false},
                            {u"Undated notice", nullptr, true}});
}

// Shows a headlines screen without a main window. The members are built from top to bottom and
// depend on each other in that order: the volumes need the folder, the layout needs the volumes
// and the store's options, and the screen needs the store and the layout. The constructor's body
// runs after all of them.
struct Headlines {
  Headlines() {
    layout.UseDataFolder(data.Path());
    screen.resize(240, 296);
    screen.show();
    // A failed QVERIFY returns from the constructor alone; the test that made the object goes on,
    // already marked as failed.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
  }

  OwnerDrawnList& List() { return screen.List(); }
  // The text area is computed from the row's rectangle with the list's own inset and icon size, so
  // the pixel checks follow a change of style.
  QRect TextArea(int row) {
    return LayoutRow(List().RowRect(row), List().Style().inset, List().Style().iconSize).text;
  }

  test::TempDir data;
  test::FolderVolumes volumes{data.Path()};
  ChannelStore store;
  StorageLayout layout{volumes, store.Options()};
  HeadlinesScreen screen{store, layout};
};

// The key colour red becomes transparent, and the ARGB32 format lets a test read from a pixel's
// alpha whether it belongs to the drawing.
QImage MarkerIcon(int bitmap) {
  return WithTransparentColour(ResourceBitmap(bitmap), kTransparentRed)
      .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// Most checks here either read the list's rows or render the list to an image and count pixels in
// parts of a row. Settings are changed directly in the store, so a test has to show the channel or
// call `Reorder` afterwards for them to take effect.
class HeadlinesScreenTest : public QObject {
  Q_OBJECT

private slots:
  void sortOrdersFollowTheSettings_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("ascending");
    QTest::addColumn<QStringList>("titles");
    const QString ferry = "Ferry timetable", storm = "Storm warning",
                  lighthouse = "Lighthouse open day", undated = "Undated notice";
    QTest::newRow("no sort") << 0 << 0 << QStringList{ferry, storm, lighthouse, undated};
    // An item without a date counts as older than any dated one: last when the newest come first,
    // and first in the next row, where the oldest do.
    QTest::newRow("newest first") << 1 << 0 << QStringList{storm, lighthouse, ferry, undated};
    QTest::newRow("oldest first") << 1 << 1 << QStringList{undated, ferry, lighthouse, storm};
    // Items that tie keep their feed order: ferry before undated among the read ones, storm before
    // lighthouse among the unread ones.
    QTest::newRow("read first") << 2 << 0 << QStringList{ferry, undated, storm, lighthouse};
    QTest::newRow("unread first") << 2 << 1 << QStringList{storm, lighthouse, ferry, undated};
    // A direction of 2 is neither of the two known values, and the list then stays in feed order
    // even though a sort by date is set.
    QTest::newRow("unknown direction") << 1 << 2 << QStringList{ferry, storm, lighthouse, undated};
  }

  void sortOrdersFollowTheSettings() {
    QFETCH(int, kind);
    QFETCH(int, ascending);
    QFETCH(QStringList, titles);
    Headlines headlines;
    // The numbers are cast without a check so that a value outside the enum, such as the direction
    // 2, reaches the screen too.
    headlines.store.view.sortKind = static_cast<SortKind>(kind);
    headlines.store.view.sortDirection = static_cast<SortDirection>(ascending);
    headlines.screen.ShowChannel(MixedChannel());
    QCOMPARE(test::Titles(headlines.List()), titles);
  }

  void doNotSortRestoresTheFeedOrderAndKeepsTheSelection() {
    Headlines headlines;
    const ChannelPtr channel = MixedChannel();
    headlines.screen.ShowChannel(channel);
    // Storm warning is row 1 in feed order. Sorting by date moves it to row 0, and the selection
    // has to move with the item instead of staying at row 1.
    headlines.screen.SelectItem(channel->KeyOfItem(1));

    headlines.store.view.sortKind = SortKind::ByDate;
    headlines.screen.Reorder();
    QCOMPARE(headlines.List().RowText(0, 0), QStringLiteral("Storm warning"));
    QCOMPARE(headlines.List().SelectedRow(), 0);

    headlines.store.view.sortKind = SortKind::None;
    headlines.screen.Reorder();
    QCOMPARE(
        test::Titles(headlines.List()),
        (QStringList{"Ferry timetable", "Storm warning", "Lighthouse open day", "Undated notice"}));
  }

  void newHeadlinesOnlyListsUnreadItemsAndDropsTheOneJustRead() {
    Headlines headlines;
    headlines.store.view.newHeadlinesOnly = true;
    const ChannelPtr channel = MixedChannel();
    headlines.screen.ShowChannel(channel);
    QCOMPARE(test::Titles(headlines.List()), (QStringList{"Storm warning", "Lighthouse open day"}));

    const ItemKey storm = channel->KeyOfItem(1);
    headlines.screen.SelectItem(storm);
    // The item is marked in the channel first and the screen is told afterwards. With the filter
    // on, that update takes the row out, and the selection passes to the row that remains.
    channel->ItemOf(storm)->read = true;
    headlines.screen.UpdateItem(storm, true);
    QCOMPARE(test::Titles(headlines.List()), QStringList{"Lighthouse open day"});
    QCOMPARE(headlines.List().SelectedRow(), 0);
    // The read item has no row; the selection mark leads back into the list.
    QCOMPARE(test::ItemOfKey(*channel, headlines.screen.NextItem(storm, true)),
             channel->Items()[2].get());
    QCOMPARE(test::ItemOfKey(*channel, headlines.screen.NextItem(storm, false)), nullptr);
  }

  void neighboursEndAtBothEndsOfTheList() {
    Headlines headlines;
    const ChannelPtr channel = MixedChannel();
    headlines.screen.ShowChannel(channel);
    // Neighbours are compared as item pointers, and the absence of a neighbour shows up as null.
    // Nothing wraps round: the first item has no previous one and the last no next one.
    const auto item = [&](int i) { return channel->Items()[static_cast<std::size_t>(i)].get(); };
    const auto previous = [&](int i) {
      return test::ItemOfKey(*channel, headlines.screen.PreviousItem(channel->KeyOfItem(i), true));
    };
    const auto next = [&](int i) {
      return test::ItemOfKey(*channel, headlines.screen.NextItem(channel->KeyOfItem(i), true));
    };
    QCOMPARE(previous(0), nullptr);
    QCOMPARE(next(0), item(1));
    QCOMPARE(previous(3), item(2));
    QCOMPARE(next(3), nullptr);
  }

  void unreadTitlesAreBoldAndTheDateStandsRightOnTheSecondLine() {
    Headlines headlines;
    // Both rows have the same title and date and differ in the read flag alone, so a difference in
    // ink on the first line can come only from the font's weight.
    headlines.screen.ShowChannel(
        test::MakeChannel(3, u"Tides",
                          {{u"Tide", u"Wed, 07 Mar 2007 21:05:00 GMT", false},
                           {u"Tide", u"Wed, 07 Mar 2007 21:05:00 GMT", true}}));
    const QImage image = test::RenderList(headlines.List());
    const QRect unread = headlines.TextArea(0);
    const QRect read = headlines.TextArea(1);
    // The text area is cut into two halves, less one pixel at the outer edge to keep clear of the
    // separator lines. For a height of 30 the first line covers pixels 1 to 14 and the second 15
    // to 28.
    const auto firstLine = [](QRect text) { return text.adjusted(0, 1, 0, -text.height() / 2); };
    const auto secondLine = [](QRect text) { return text.adjusted(0, text.height() / 2, 0, -1); };
    QVERIFY(test::InkIn(image, firstLine(unread)) > test::InkIn(image, firstLine(read)));

    const auto leftHalf = [](QRect area) { return area.adjusted(0, 0, -area.width() / 2, 0); };
    const auto rightHalf = [](QRect area) { return area.adjusted(area.width() / 2, 0, 0, 0); };
    QVERIFY(test::CountInk(image, rightHalf(secondLine(unread))) > 20);
    // No pixel may be darker than the headline grey, so the date is drawn in grey and not in the
    // title's ink. The next two checks keep it on the right and off the first line.
    QVERIFY(test::Darkest(image, rightHalf(secondLine(unread))) >= qGray(kHeadlineGrey.rgb()));
    QCOMPARE(test::CountInk(image, leftHalf(secondLine(unread))), 0);
    QCOMPARE(test::CountInk(image, rightHalf(firstLine(unread))), 0);
    // The date is the item's in the screens' short local form.
    QCOMPARE(headlines.List().RowText(0, 1), QStringLiteral("3/07/07 9:05 PM"));
  }

  void titlesTakeTwoLinesAtMostAndEndInAnEllipsis_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short") << QStringLiteral("Tide") << 1 << false;
    QTest::newRow("two lines") << QStringLiteral("Ferry timetable changes for spring") << 2
                               << false;
    QTest::newRow("long") << QStringLiteral("Storm warning ").repeated(12).trimmed() << 2 << true;
    // A word with no space to break at must still be split over two lines and shortened.
    QTest::newRow("one long word") << QStringLiteral("x").repeated(200) << 2 << true;
    // An empty title gives no lines at all, not one blank line.
    QTest::newRow("empty") << QString() << 0 << false;
  }
  void titlesTakeTwoLinesAtMostAndEndInAnEllipsis() {
    QFETCH(QString, title);
    QFETCH(int, lines);
    QFETCH(bool, elided);
    QFont font;
    font.setPixelSize(12);
    const QFont bold = SmallRowFont(font, true);
    const int width = 160;
    // The last line gets less room than the first, 100 against 160 pixels, as it shares its height
    // with the date.
    const int last = 100;
    const QStringList shown = HeadlineTitleLines(title, bold, width, last);
    QCOMPARE(shown.size(), lines);
    const QFontMetrics metrics(bold);
    if (lines > 0) QVERIFY(metrics.horizontalAdvance(shown.front()) <= width);
    if (lines > 1) QVERIFY(metrics.horizontalAdvance(shown.back()) <= last);
    const QChar ellipsis(0x2026);
    // Checked both ways: a shortened title must end in the ellipsis, and one that fits must not.
    // The empty list is tested first because `back()` needs an element.
    QCOMPARE(!shown.isEmpty() && shown.back().endsWith(ellipsis), elided);
    // What shows is the title from its start, the words as they are.
    QString start = shown.join(QString());
    // Breaking a line drops the space at the break, so spaces are removed from both sides before
    // comparing. "Ferry timetable changes for spring" is compared as one run of letters, wherever
    // it was broken.
    start.remove(ellipsis);
    start.remove(QLatin1Char(' '));
    QVERIFY(QString(title).remove(QLatin1Char(' ')).startsWith(start));
    // A title that fits comes back whole when its lines are joined with a space, so nothing but
    // the space at the break was lost.
    if (!elided) QCOMPARE(shown.join(QLatin1Char(' ')), title);
  }

  // A long title stops short of the date; on the selected row the date takes the selection's
  // ink, as legible as the title there.
  void theDateStandsClearOfALongTitleAndReadsOnTheSelection() {
    Headlines headlines;
    headlines.screen.ShowChannel(test::MakeChannel(
        3, u"Tides",
        {{u"Storm warning for the outer harbour and the whole of the coast from north to south "
          u"until Thursday morning",
          u"Wed, 07 Mar 2007 21:05:00 GMT", false},
         {u"Tide", u"Wed, 07 Mar 2007 21:05:00 GMT", false}}));
    // Row 1 is selected so that row 0 is drawn in the normal colours, and one image serves both
    // halves of the test.
    headlines.List().SelectRow(1);
    const QImage image = test::RenderList(headlines.List());
    const RowStyle& style = headlines.List().Style();
    const QFontMetrics dates(SmallRowFont(style.normalFont, false));
    const auto dateArea = [&](int row) {
      const QRect text = headlines.TextArea(row);
      const int width = dates.horizontalAdvance(headlines.List().RowText(row, 1));
      // The date's rectangle is the lower half of the text area, as wide as the date measures in
      // the small normal font and set against the right edge.
      return QRect(text.right() - width, text.top() + text.height() / 2, width, text.height() / 2);
    };
    // Nothing darker than the date's grey where the date stands: no title ink under it.
    QVERIFY(test::CountInk(image, dateArea(0)) > 20);
    QVERIFY(test::Darkest(image, dateArea(0)) >= qGray(kHeadlineGrey.rgb()));
    // The rest of the second line, less an inset as a gap before the date. Ink here shows that the
    // title does go on to a second line beside the date.
    const QRect secondLine = headlines.TextArea(0).adjusted(0, headlines.TextArea(0).height() / 2,
                                                            -dateArea(0).width() - style.inset, -1);
    QVERIFY(test::CountInk(image, secondLine) > 20);

    // Counts the pixels close to a colour. The differences in red, green and blue are added up and
    // must stay below 60, so the softened edges of letters count too: against white, a pixel of
    // 240, 240, 240 is 45 away and counts, one of 230, 230, 230 is 75 away and doesn't.
    const auto near = [&](const QRect& area, const QColor& ink) {
      int count = 0;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
          const QColor pixel = image.pixelColor(x, y);
          const int distance = std::abs(pixel.red() - ink.red()) +
                               std::abs(pixel.green() - ink.green()) +
                               std::abs(pixel.blue() - ink.blue());
          count += distance < 60 ? 1 : 0;
        }
      }
      return count;
    };
    QVERIFY(near(dateArea(1), style.highlightText) > 10);
  }

  void greyLinesSeparateTheRows() {
    Headlines headlines;
    headlines.screen.ShowChannel(MixedChannel());
    const QImage image = test::RenderList(headlines.List());
    const QRect first = headlines.List().RowRect(0);
    const QRect second = headlines.List().RowRect(1);
    const auto line = [&](int y) { return QRect(first.left(), y, first.width(), 1); };
    // No line stands above the first row. The two checks after it want a full line: the count must
    // equal the row's width, so a gap of one pixel fails.
    QCOMPARE(test::CountColour(image, line(first.top()), kHeadlineGrey), 0);
    QCOMPARE(test::CountColour(image, line(first.bottom()), kHeadlineGrey), first.width());
    QCOMPARE(test::CountColour(image, line(second.top()), kHeadlineGrey), first.width());
  }

  void podcastIconsTellAudioAndVideoAndWhetherTheFileIsThere() {
    Headlines headlines;
    const ChannelPtr channel =
        test::MakeChannel(5, u"Sound",
                          {{u"Plain"},
                           {u"Talk", nullptr, false, u"https://example.org/talk.mp3", 1},
                           {u"Talk saved", nullptr, false, u"https://example.org/saved.mp3", 1},
                           {u"Film", nullptr, false, u"https://example.org/film.mpg", 2},
                           {u"Pdf", nullptr, false, u"https://example.org/file.pdf", 0}});
    // The name is made from the same channel number, address and kind as the "Talk saved" item; if
    // one of them differs, that row won't find its file.
    const fs::path saved =
        headlines.data /
        QString::fromStdU16String(PodcastFileName(5, u"https://example.org/saved.mp3", 1))
            .toStdString();
    // The name may lead into a subfolder, so the parent folders are made first. The file is
    // written before the channel is shown, so that it is there when the rows are filled.
    fs::create_directories(saved.parent_path());
    test::WriteFileBytes(saved, "ID3");
    headlines.screen.ShowChannel(channel);

    // The image numbers by row: 0 for no podcast and for the PDF, 2 for audio not yet downloaded,
    // 1 for audio whose file is there, 4 for video not yet downloaded.
    const std::vector<int> expected{0, 2, 1, 4, 0};
    for (int row = 0; row < 5; ++row) {
      QCOMPARE(headlines.List().Rows().Row(row).image, expected[static_cast<std::size_t>(row)]);
    }
    // An audio podcast not yet downloaded shows the grey note, drawn where the icon goes.
    const QImage image = test::RenderList(headlines.List());
    const QRect icon =
        LayoutRow(headlines.List().RowRect(1), headlines.List().Style().inset, QSize(16, 16)).icon;
    const QImage grey = MarkerIcon(kAudioNotDownloadedBitmap);
    int compared = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Pixels that aren't fully opaque let the row's background through, so they can't be
        // compared with the icon.
        if (qAlpha(grey.pixel(x, y)) != 255) continue;
        QCOMPARE(image.pixel(icon.left() + x, icon.top() + y), grey.pixel(x, y));
        ++compared;
      }
    }
    // Guards against an icon with hardly any opaque pixels, for which the loop would compare next
    // to nothing and still pass.
    QVERIFY(compared > 50);
  }

  void aFailedRefreshShowsTheErrorRow() {
    Headlines headlines;
    const ChannelPtr channel = MixedChannel();
    headlines.screen.ShowChannel(channel);
    // The normal height is noted before the error, to show first that the error row is taller and
    // later that the height comes back.
    const int headlineHeight = headlines.List().RowRect(0).height();
    channel->hasErrors = true;
    channel->errorText = u"Failed to parse the channel@3/07/07 9:05 PM";
    headlines.screen.ShowChannel(channel);

    QVERIFY(headlines.screen.ShowsMessageRow());
    QCOMPARE(headlines.List().RowCount(), 1);
    // The error row stands for no item and so has no key, which is why choosing it further down
    // has nothing to open.
    QVERIFY(!headlines.List().KeyAt(0));
    const QRect row = headlines.List().RowRect(0);
    const QFont bold = SmallRowFont(headlines.List().font(), true);
    QCOMPARE(row.height(), HeadlineRowHeight(bold, 3, 16));
    QVERIFY(row.height() > headlineHeight);

    const QImage image = test::RenderList(headlines.List());
    // The row is checked by its upper and lower thirds. At a height of 48 these are pixels 0 to 15
    // and 32 to 47: the message stands in red at the top left, the time in grey at the bottom
    // right, and the bottom left stays empty.
    const QRect top = row.adjusted(0, 0, 0, -row.height() * 2 / 3);
    const QRect bottom = row.adjusted(0, row.height() * 2 / 3, 0, 0);
    const auto left = [](QRect area) { return area.adjusted(0, 0, -area.width() / 2, 0); };
    const auto right = [](QRect area) { return area.adjusted(area.width() / 2, 0, 0, 0); };
    QVERIFY(test::CountColour(image, left(top), kErrorRed) > 20);
    QVERIFY(test::CountInk(image, right(bottom)) > 20);
    QVERIFY(test::Darkest(image, right(bottom)) >= qGray(kHeadlineGrey.rgb()));
    QCOMPARE(test::CountColour(image, right(bottom), kErrorRed), 0);
    QCOMPARE(test::CountInk(image, left(bottom)), 0);

    // Choosing the error row opens nothing.
    std::vector<ItemKey> opened;
    connect(&headlines.screen, &HeadlinesScreen::OpenItemRequested,
            [&](const ChannelPtr&, const ItemKey& item) { opened.push_back(item); });
    headlines.List().SelectRow(0);
    QTest::keyClick(&headlines.List(), Qt::Key_Return);
    QVERIFY(opened.empty());

    // Only the flag is cleared and the error text stays. The headlines must come back all the
    // same, so the flag decides and not the text.
    channel->hasErrors = false;
    headlines.screen.ShowChannel(channel);
    QVERIFY(!headlines.screen.ShowsMessageRow());
    QCOMPARE(headlines.List().RowCount(), 4);
    QCOMPARE(headlines.List().RowRect(0).height(), headlineHeight);
  }

  void messageRowsSplitAtTheFirstAt() {
    const MessageRowParts parts = SplitMessageRow("Failed to parse the channel@3/07/07 9:05 PM");
    QCOMPARE(parts.message, QStringLiteral("Failed to parse the channel"));
    QCOMPARE(parts.time, QStringLiteral("3/07/07 9:05 PM"));
    // Without an @ there is no time part, and the time is empty.
    QCOMPARE(SplitMessageRow("No time").time, QString());
  }

  void rowsUseTheListFontAtNinetyTwoPercent() {
    QFont list;
    list.setPixelSize(13);
    // 92 percent of 13 is 11.96, and the expected 11 shows that the size is cut down to a whole
    // pixel, not rounded to the nearest.
    QCOMPARE(SmallRowFont(list, false).pixelSize(), 11);
    QVERIFY(SmallRowFont(list, true).bold());
    QVERIFY(!SmallRowFont(list, false).bold());
  }

  void titlesAreDecodedAndAnAbsentTitleIsEmpty() {
    Headlines headlines;
    // The titles mix decimal, hexadecimal and named entities. The second item has no title at all.
    headlines.screen.ShowChannel(
        test::MakeChannel(2, u"Caf\u00e9",
                          {{u"Caf&#233; opens"},
                           {nullptr},
                           {u"It&#8217;s Rock &amp; Roll &amp;amp; &eacute;t&#xE9;"}}));
    // Entities are decoded once: "&amp;amp;" becomes "&amp;" and is not decoded again to a bare
    // ampersand. The item without a title keeps its row, with empty text.
    QCOMPARE(test::Titles(headlines.List()),
             (QStringList{QString::fromUtf16(u"Caf\u00e9 opens"), QString(),
                          QString::fromUtf16(u"It\u2019s Rock & Roll &amp; \u00e9t\u00e9")}));
  }

  void theHeaderTakesFifteenPercentOfTheHeight() {
    QCOMPARE(LayOutHeadlines(QRect(0, 0, 240, 200), 0).header.height(), 30);
    // 15 percent of 199 is 29.85, which is cut to 29.
    QCOMPARE(LayOutHeadlines(QRect(0, 0, 240, 199), 0).header.height(), 29);
    const HeadlinesGeometry withStrip = LayOutHeadlines(QRect(0, 0, 240, 200), 20);
    // With a strip of 20 the list runs from 30 to 180 and the strip from 181 to 199, so they meet
    // without a gap and end at the bottom edge. Both start at -1 and are 242 wide, which puts
    // their side edges one pixel outside the 240 of the area.
    QCOMPARE(withStrip.list, QRect(-1, 30, 242, 151));
    QCOMPARE(withStrip.strip, QRect(-1, 181, 242, 19));

    Headlines headlines;
    headlines.screen.resize(240, 200);
    QCOMPARE(headlines.screen.Header().height(), 30);
    headlines.screen.ShowChannel(MixedChannel());
    QVERIFY(headlines.screen.Header().toPlainText().contains("Harbour Weekly"));
  }

  void choosingAHeadlineAndTheSideKeysAreReported() {
    Headlines headlines;
    const ChannelPtr channel = MixedChannel();
    headlines.screen.ShowChannel(channel);
    std::vector<const FeedItem*> opened;
    connect(&headlines.screen, &HeadlinesScreen::OpenItemRequested,
            [&](const ChannelPtr& from, const ItemKey& item) {
              // A failed comparison leaves only this lambda, before the item is noted, so the
              // check of `opened` fails as well.
              QCOMPARE(from, channel);
              opened.push_back(channel->ItemOf(item));
            });
    QSignalSpy previous(&headlines.screen, &HeadlinesScreen::KeyPrev);
    QSignalSpy next(&headlines.screen, &HeadlinesScreen::KeyNext);

    headlines.List().setFocus();
    // No row has been chosen yet, so Return has nothing to open.
    QTest::keyClick(&headlines.List(), Qt::Key_Return);
    QVERIFY(opened.empty());
    // The click goes to the viewport, the widget inside a scrolling list that receives the mouse.
    // Row 2 is item 2, as the list is in feed order.
    QTest::mouseClick(headlines.List().viewport(), Qt::LeftButton, {},
                      headlines.List().RowRect(2).center());
    QCOMPARE(opened, std::vector<const FeedItem*>{channel->Items()[2].get()});

    QTest::keyClick(&headlines.List(), Qt::Key_Left);
    QTest::keyClick(&headlines.List(), Qt::Key_Right);
    QCOMPARE(previous.count(), 1);
    // The signal carries the number of the list that the key was pressed in.
    QCOMPARE(previous.front().front().toInt(), kHeadlineListId);
    QCOMPARE(next.count(), 1);
  }

  void freshItemsOfARefreshFillTheListAgain() {
    Headlines headlines;
    const ChannelPtr channel = MixedChannel();
    headlines.screen.ShowChannel(channel);
    // Lighthouse open day is selected at row 2. The refresh puts one item in front, so the
    // selection has to end up at row 3.
    headlines.screen.SelectItem(channel->KeyOfItem(2));

    Channel::ItemList fresh;
    fresh.push_back(test::MakeItem({u"New first"}));
    for (const auto& old : channel->Items()) {
      auto copy = std::make_unique<FeedItem>();
      // The old items go away with the replaced list, so copies stand in for them as a refresh
      // would deliver them. The titles are changed so that the selection can't be found again by
      // title.
      old->CopyTo(*copy);
      copy->title = u"Again: " + old->title.value_or(u"");
      fresh.push_back(std::move(copy));
    }
    channel->ReplaceItems(std::move(fresh));
    // The channel is changed first and the screen told afterwards, since it fills its rows again
    // from the channel's new items.
    headlines.screen.ItemsReplaced(*channel);

    QCOMPARE(headlines.List().RowCount(), 5);
    QCOMPARE(headlines.List().RowText(0, 0), QStringLiteral("New first"));
    QCOMPARE(headlines.List().SelectedRow(), 3);
    QCOMPARE(headlines.List().RowText(3, 0), QStringLiteral("Again: Lighthouse open day"));
  }

  void readItemsAreDrawnInNormalWeightAfterTheirRowIsUpdated() {
    Headlines headlines;
    const ChannelPtr channel = test::MakeChannel(3, u"Tides", {{u"Tide"}});
    headlines.screen.ShowChannel(channel);
    // The upper half of the text area, where the title stands; the same rectangle is measured
    // before and after the update.
    const QRect title =
        headlines.TextArea(0).adjusted(0, 1, 0, -headlines.TextArea(0).height() / 2);
    const int unread = test::InkIn(test::RenderList(headlines.List()), title);
    channel->Items()[0]->read = true;
    // The text is the same both times, so less ink means a lighter font. With the new-headlines
    // filter not set, the row stays in the list and is drawn again.
    headlines.screen.UpdateItem(channel->KeyOfItem(0), false);
    QVERIFY(test::InkIn(test::RenderList(headlines.List()), title) < unread);
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::HeadlinesScreenTest)
#include "HeadlinesScreenTest.moc"
