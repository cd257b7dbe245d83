/*
 * Drives an OwnerDrawnList through its public calls and through key and mouse events, then checks
 * rows, mark, signals and rendered pixels. ListFixture fills the list with numbered rows whose
 * keys come from Keys, so a test can name a row by its key after sorting or removal has moved it.
 * Tests that need events or pixels call Show() first; the others work on the list without a
 * window. The image and layout tests at the end check sizes and rectangles. Each test builds its
 * own fixture, so no list state passes from one to the next.
 */
#include <QAbstractItemModelTester>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "OwnerDrawnList.h"
#include "RowLayout.h"
#include "RowPainter.h"
#include "TransparentColour.h"
#include "UiTestMain.h"

namespace {

using tw::ListRow;
using tw::OwnerDrawnList;

// The list's signals carry this number as their first argument; the key and mouse tests compare
// it.
constexpr int kControlId = 132;
// In pixels. The fixture makes the list ten such rows high, so a list of three rows leaves empty
// space below y = 60 that a test can click.
constexpr int kRowHeight = 20;

// Fills each row with its background, so that a rendered list shows which row is selected.
class FillPainter : public tw::RowPainter {
public:
  // The style is ignored, so that row positions do not depend on the font or the theme.
  int RowHeight(const tw::RowStyle&) const override { return kRowHeight; }
  void PaintRow(QPainter& painter, const tw::RowPaintContext& row) const override {
    painter.fillRect(row.rect, row.Background());
  }
};

// The keys of the rows: items of one channel by their places.
struct Keys {
  // Gives a key for whatever index is asked, whether or not a row has it. The tests use this to
  // ask about absent rows, such as o[5] in a list of four.
  tw::RowKey operator[](std::size_t i) const { return {1, static_cast<int>(i)}; }
};

// What a key that leads nowhere compares with.
const std::optional<tw::RowKey> kNone;

// The tests unpack a fixture with auto& [painter, o, list], which binds the members in the order
// they are declared, so reordering them or adding one breaks those lines. The list is built with
// the painter and therefore has to stay declared after it: it is then constructed later and
// destroyed earlier.
class ListFixture {
public:
  explicit ListFixture(int rows, OwnerDrawnList::Order order = OwnerDrawnList::Order::AsInserted)
      : list(kControlId, painter, order) {
    list.resize(200, 10 * kRowHeight);
    // Row i gets the title "row i" and the key {1, i}. With fewer than ten rows the titles also
    // sort in this order, so ByFirstColumn leaves them where they were inserted.
    for (int i = 0; i < rows; ++i) {
      list.InsertRow(
          {QStringList{QStringLiteral("row %1").arg(i)}, 0, objects[static_cast<std::size_t>(i)]});
    }
  }

  // Needed before key, mouse or pixel checks: it waits until the window is exposed and then gives
  // the list the focus. A failed QVERIFY returns from this helper, not from the test that called
  // it.
  void Show() {
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setFocus();
  }
  // In viewport coordinates, which both the mouse events and the grabbed image use.
  QPoint CentreOf(int row) const { return list.RowRect(row).center(); }

  FillPainter painter;
  Keys objects;
  OwnerDrawnList list;
};

}  // namespace

class OwnerDrawnListTest : public QObject {
  Q_OBJECT

private slots:
  // For a key that has a row, the neighbours are the rows directly above and below. There is no
  // wrapping at the ends, and asking for the fallback with true does not change that.
  void previousAndNextFollowTheRows() {
    ListFixture f(3);
    auto& [painter, o, list] = f;
    QCOMPARE(list.Previous(o[0], true), kNone);
    QCOMPARE(list.Previous(o[2], false), o[1]);
    QCOMPARE(list.Next(o[0], false), o[1]);
    QCOMPARE(list.Next(o[2], true), kNone);
    QCOMPARE(list.FirstKey(), o[0]);
  }

  // An object that lost its row (read under "new only") still finds its neighbours through the
  // mark: the row that took its place is next, the one above it previous.
  void withoutARowTheFallbackGoesThroughTheMark() {
    ListFixture f(4);
    auto& [painter, o, list] = f;
    // The key o[5] never had a row and nothing has been selected yet, so there is no mark to fall
    // back on.
    QCOMPARE(list.Next(o[5], true), kNone);
    QCOMPARE(list.Previous(o[5], true), kNone);

    list.SelectRow(1);
    // Rows 0, 2 and 3 remain. Key o[2] moves up to row 1 and takes over the mark, so for the lost
    // o[1] the next is o[2] and the previous o[0]. With false the mark is not consulted and both
    // give nothing.
    QVERIFY(list.RemoveRow(1));
    QCOMPARE(list.SelectedRow(), 1);
    QCOMPARE(list.MarkKey(), o[2]);
    QCOMPARE(list.Next(o[1], true), o[2]);
    QCOMPARE(list.Previous(o[1], true), o[0]);
    QCOMPARE(list.Next(o[1], false), kNone);
    QCOMPARE(list.Previous(o[1], false), kNone);
  }

  void theMarkFollowsItsRowAndIgnoresRowsThatDoNotExist() {
    ListFixture f(4);
    auto& [painter, o, list] = f;
    list.SelectRow(3);
    // The list has rows 0 to 3, so -1 and 7 name no row and must leave the selection at 3 instead
    // of clearing it.
    list.SelectRow(-1);
    list.SelectRow(7);
    QCOMPARE(list.SelectedRow(), 3);
    // Sorts by falling position: for positions 0 and 3 the result is 1 - 0 = 1, which puts 0
    // behind 3. Key o[3] therefore ends up in row 0 and the mark goes with it.
    list.SortRows([&](const tw::RowKey& a, const tw::RowKey& b) {
      return int(a.position < b.position) - int(b.position < a.position);
    });
    QCOMPARE(list.MarkKey(), o[3]);
    QCOMPARE(list.SelectedRow(), 0);
    list.DeleteAllRows();
    QCOMPARE(list.MarkKey(), kNone);
    QCOMPARE(list.SelectedRow(), -1);
  }

  // After a removal the selection is the smaller of the removed row and the new last row,
  // whichever row was selected before. Removing row 2 of three gives min(2, 1) = 1, removing row 0
  // gives 0 even with row 2 selected, and removing the only row gives -1.
  void removingARowSelectsANeighbour_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("removed");
    QTest::addColumn<bool>("removes");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("last of three: the new last") << 3 << 2 << 2 << true << 1;
    QTest::newRow("only row: no selection") << 1 << 0 << 0 << true << -1;
    QTest::newRow("middle: the row that took its place") << 3 << 1 << 1 << true << 1;
    QTest::newRow("first of three") << 3 << 0 << 0 << true << 0;
    QTest::newRow("another row than the selected") << 3 << 2 << 0 << true << 0;
    QTest::newRow("no such row: nothing changes") << 3 << 2 << 3 << false << 2;
  }
  void removingARowSelectsANeighbour() {
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(int, removed);
    QFETCH(bool, removes);
    QFETCH(int, selectedAfter);
    ListFixture f(rows);
    f.list.SelectRow(selected);
    QCOMPARE(f.list.RemoveRow(removed), removes);
    QCOMPARE(f.list.RowCount(), removes ? rows - 1 : rows);
    QCOMPARE(f.list.SelectedRow(), selectedAfter);
  }

  // Having text is not enough to choose: Escape carries a character too and must not count, while
  // Up carries none.
  void characterKeysChoose_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("chooses");
    QTest::newRow("letter") << int(Qt::Key_A) << QStringLiteral("a") << 1;
    QTest::newRow("digit") << int(Qt::Key_5) << QStringLiteral("5") << 1;
    QTest::newRow("Enter") << int(Qt::Key_Return) << QStringLiteral("\r") << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << QStringLiteral("\r") << 1;
    QTest::newRow("space") << int(Qt::Key_Space) << QStringLiteral(" ") << 1;
    QTest::newRow("Escape is Back, not a choice")
        << int(Qt::Key_Escape) << QStringLiteral("\x1b") << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << QString() << 0;
  }
  void characterKeysChoose() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, chooses);
    ListFixture f(3);
    f.Show();
    f.list.SelectRow(1);
    QSignalSpy choose(&f.list, &OwnerDrawnList::ListChoose);
    // The events are built by hand so that the test sets their text itself. sendEvent delivers
    // them before it returns, so the count can be read at once; press and release together must
    // give one choice, not two.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&f.list, &press);
    QApplication::sendEvent(&f.list, &release);
    QCOMPARE(choose.count(), chooses);
    if (chooses > 0) QCOMPARE(choose.front().front().toInt(), kControlId);
  }

  // Left and Right are passed on as signals with the control id, one signal for each key, and the
  // selection has to stay on row 1.
  void leftAndRightAreReportedAndDoNotMove() {
    ListFixture f(3);
    f.Show();
    f.list.SelectRow(1);
    QSignalSpy previous(&f.list, &OwnerDrawnList::KeyPrev);
    QSignalSpy next(&f.list, &OwnerDrawnList::KeyNext);
    QTest::keyClick(&f.list, Qt::Key_Left);
    QCOMPARE(previous.count(), 1);
    QCOMPARE(previous.front().front().toInt(), kControlId);
    QCOMPARE(next.count(), 0);
    QTest::keyClick(&f.list, Qt::Key_Right);
    QCOMPARE(next.count(), 1);
    QCOMPARE(next.front().front().toInt(), kControlId);
    QCOMPARE(f.list.SelectedRow(), 1);
  }

  void upAndDownMoveTheSelectionOnly() {
    ListFixture f(3);
    f.Show();
    f.list.SelectRow(1);
    QSignalSpy choose(&f.list, &OwnerDrawnList::ListChoose);
    QSignalSpy previous(&f.list, &OwnerDrawnList::KeyPrev);
    QSignalSpy next(&f.list, &OwnerDrawnList::KeyNext);
    // From row 1, Down leads to row 2 and two Ups to row 0. The sum at the end checks in one go
    // that none of the three signals was sent.
    QTest::keyClick(&f.list, Qt::Key_Down);
    QCOMPARE(f.list.SelectedRow(), 2);
    QTest::keyClick(&f.list, Qt::Key_Up);
    QTest::keyClick(&f.list, Qt::Key_Up);
    QCOMPARE(f.list.SelectedRow(), 0);
    QCOMPARE(f.list.MarkKey(), f.objects[0]);
    QCOMPARE(choose.count() + previous.count() + next.count(), 0);
  }

  void aTapSelectsAndChoosesItsRow() {
    ListFixture f(3);
    f.Show();
    QSignalSpy choose(&f.list, &OwnerDrawnList::ListChoose);
    const QRect row = f.list.RowRect(2);
    // Rows span the list's width, so a tap at the far right still hits its row.
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {},
                      QPoint(row.right() - 1, row.center().y()));
    QCOMPARE(f.list.SelectedRow(), 2);
    QCOMPARE(choose.count(), 1);
    QCOMPARE(choose.front().front().toInt(), kControlId);
  }

  void aTapReleasedOffTheSelectedRowChoosesNothing() {
    ListFixture f(3);
    f.Show();
    QSignalSpy choose(&f.list, &OwnerDrawnList::ListChoose);
    // The press selects row 0 and the release lands on row 2. The selection must not follow the
    // drag, and a release away from the selected row is no choice.
    QTest::mousePress(f.list.viewport(), Qt::LeftButton, {}, f.CentreOf(0));
    QTest::mouseMove(f.list.viewport(), f.CentreOf(2));
    QTest::mouseRelease(f.list.viewport(), Qt::LeftButton, {}, f.CentreOf(2));
    QCOMPARE(f.list.SelectedRow(), 0);
    QCOMPARE(choose.count(), 0);

    QTest::mouseClick(f.list.viewport(), Qt::RightButton, {}, f.CentreOf(1));
    QCOMPARE(choose.count(), 0);
    // y = 160 lies below the three rows, which end at 60, but still inside the list, so the click
    // hits no row.
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, QPoint(10, 8 * kRowHeight));
    QCOMPARE(choose.count(), 0);
  }

  void theSelectedRowIsPaintedSelected() {
    ListFixture f(3);
    f.Show();
    QPalette palette;
    // Without a colour group, setColor sets the colour for all groups, so the result does not
    // depend on whether the test window is active.
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    f.list.setPalette(palette);
    f.list.SelectRow(1);
    // FillPainter draws nothing over the background, so the pixel at a row's centre is the
    // background colour itself.
    const QImage image = f.list.viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(f.CentreOf(0)), QColor(255, 255, 255));
    QCOMPARE(image.pixelColor(f.CentreOf(1)), QColor(0, 0, 128));
    QCOMPARE(image.pixelColor(f.CentreOf(2)), QColor(255, 255, 255));
  }

  void aSortedListKeepsTitlesInOrder() {
    ListFixture f(0, OwnerDrawnList::Order::ByFirstColumn);
    auto& [painter, o, list] = f;
    const std::array<QString, 4> titles{QStringLiteral("beta"), QStringLiteral("Alpha"),
                                        QStringLiteral("gamma"), QStringLiteral("alpha two")};
    for (std::size_t i = 0; i < titles.size(); ++i)
      list.InsertRow({QStringList{titles[i]}, 0, o[i]});
    // Upper and lower case do not separate the titles: Alpha, alpha two, beta, gamma.
    QCOMPARE(list.KeyAt(0), o[1]);
    QCOMPARE(list.KeyAt(1), o[3]);
    QCOMPARE(list.KeyAt(2), o[0]);
    QCOMPARE(list.KeyAt(3), o[2]);

    // A retitled row moves to its place and keeps its selection.
    list.SelectRow(3);
    list.SetRowText(3, 0, QStringLiteral("aardvark"));
    QCOMPARE(list.KeyAt(0), o[2]);
    QCOMPARE(list.SelectedRow(), 0);
    QCOMPARE(list.RowText(0, 0), QStringLiteral("aardvark"));
    // Text in another column does not move the row. Reading a column that was never set, or a row
    // that does not exist, gives an empty string.
    list.SetRowText(0, 1, QStringLiteral("3/12"));
    QCOMPARE(list.KeyAt(0), o[2]);
    QCOMPARE(list.RowText(0, 1), QStringLiteral("3/12"));
    QCOMPARE(list.RowText(0, 2), QString());
    QCOMPARE(list.RowText(9, 0), QString());
  }

  // Filling a long list at once must give the order of filling it row by row, ties included.
  void replacingTheRowsOrdersThemAsInsertingThemDoes() {
    // Chosen to be awkward to order: titles that differ only in case or accent, numbers of
    // different length and an empty title. The test does not fix their order, only that both ways
    // of filling agree on it; the keys differ, so a swapped tie shows.
    const std::array<QString, 8> titles{QStringLiteral("beta"),
                                        QStringLiteral("Éclair"),
                                        QStringLiteral("alpha"),
                                        QStringLiteral("Alpha"),
                                        QStringLiteral("eclair"),
                                        QStringLiteral("10 Tides"),
                                        QString(),
                                        QStringLiteral("2 Tides")};
    ListFixture inserted(0, OwnerDrawnList::Order::ByFirstColumn);
    ListFixture replaced(0, OwnerDrawnList::Order::ByFirstColumn);
    std::vector<ListRow> rows;
    for (std::size_t i = 0; i < titles.size(); ++i) {
      inserted.list.InsertRow({QStringList{titles[i]}, 0, inserted.objects[i]});
      rows.push_back({QStringList{titles[i]}, 0, inserted.objects[i]});
    }
    // This row has no key and must be gone after ReplaceRows, which the comparison of the row
    // counts checks.
    replaced.list.InsertRow({QStringList{QStringLiteral("dropped")}, 0, std::nullopt});
    replaced.list.ReplaceRows(std::move(rows));
    QCOMPARE(replaced.list.RowCount(), inserted.list.RowCount());
    for (int row = 0; row < inserted.list.RowCount(); ++row) {
      QCOMPARE(replaced.list.KeyAt(row), inserted.list.KeyAt(row));
    }
  }

  void sortingByKeysIsStableAndKeepsTheSelection() {
    ListFixture f(5);
    auto& [painter, o, list] = f;
    // Rows 1 and 3 go first, the others keep their order behind them.
    const auto early = [&](const tw::RowKey& key) { return key == o[1] || key == o[3]; };
    list.SelectRow(2);
    // Negative puts a first: for a = o[1] and b = o[0] it is 0 - 1 = -1. Two early keys, or two
    // others, give 0 and must keep their order, which makes it 1, 3, 0, 2, 4. The selected o[2]
    // moves from row 2 to row 3.
    list.SortRows(
        [&](const tw::RowKey& a, const tw::RowKey& b) { return int(early(b)) - int(early(a)); });
    const std::array<std::size_t, 5> order{1, 3, 0, 2, 4};
    for (std::size_t row = 0; row < order.size(); ++row) {
      QCOMPARE(list.KeyAt(static_cast<int>(row)), o[order[row]]);
    }
    QCOMPARE(list.KeyAt(list.SelectedRow()), o[2]);
    QCOMPARE(list.RowOf(o[4]), 4);
    QCOMPARE(list.RowOf(o[5]), -1);
  }

  void theRowModelBehavesForViews() {
    ListFixture f(3, OwnerDrawnList::Order::ByFirstColumn);
    // The tester watches the model's signals during the calls below and reports a broken rule as a
    // test failure. The new "a" goes to the top and, renamed "z", to the bottom, so insertion and
    // moving are both covered before sorting, removal and clearing.
    QAbstractItemModelTester tester(f.list.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    f.list.InsertRow({QStringList{QStringLiteral("a")}, 0, f.objects[4]});
    f.list.SetRowText(0, 0, QStringLiteral("z"));
    f.list.SortRows([](const tw::RowKey&, const tw::RowKey&) { return 0; });
    f.list.RemoveRow(1);
    f.list.DeleteAllRows();
  }

  void imagesBecomeSixteenSquareWithRedSeeThrough() {
    ListFixture f(1);
    // Red with a blue square from 8 to 23. At half size the blue covers 4 to 11, so in the icon
    // (0, 0) was red and must be see-through, while (8, 8) stays blue.
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    for (int y = 8; y < 24; ++y) {
      for (int x = 8; x < 24; ++x) picture.setPixelColor(x, y, QColor(0, 0, 255));
    }
    // A null image is refused and must leave the icon size unset, so that rows reserve no room for
    // it.
    QVERIFY(!f.list.AddImage(QImage(), tw::kTransparentRed));
    QVERIFY(f.list.Style().iconSize.isEmpty());
    QVERIFY(f.list.AddImage(picture, tw::kTransparentRed));
    QCOMPARE(f.list.Style().iconSize, QSize(16, 16));
    const QImage icon = f.list.Image(0)->toImage();
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(icon.pixelColor(8, 8), QColor(0, 0, 255));
    QCOMPARE(f.list.Image(1), nullptr);
  }

  // The icon starts one inset from the left, centred in height; the text starts one inset after it
  // and ends one inset before the right edge. In the first row that is y = (20 - 16) / 2 = 2, x =
  // 3 + 16 + 3 = 22 and width 200 - 22 - 3 = 175. An icon taller than its row starts above it: (10
  // - 16) / 2 = -3.
  void rowLayoutPlacesIconAndText_data() {
    QTest::addColumn<QRect>("row");
    QTest::addColumn<int>("inset");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<QRect>("text");
    QTest::newRow("first row") << QRect(0, 0, 200, 20) << 3 << QSize(16, 16) << QRect(3, 2, 16, 16)
                               << QRect(22, 0, 175, 20);
    QTest::newRow("odd height rounds up") << QRect(0, 40, 200, 21) << 3 << QSize(16, 16)
                                          << QRect(3, 42, 16, 16) << QRect(22, 40, 175, 21);
    QTest::newRow("icon taller than the row") << QRect(0, 0, 100, 10) << 4 << QSize(16, 16)
                                              << QRect(4, -3, 16, 16) << QRect(24, 0, 72, 10);
    // A default QSize is -1 by -1, but has to count as zero: the text starts at 3 + 0 + 3 = 6.
    QTest::newRow("no images") << QRect(0, 0, 200, 20) << 3 << QSize() << QRect(3, 10, 0, 0)
                               << QRect(6, 0, 191, 20);
  }
  void rowLayoutPlacesIconAndText() {
    QFETCH(QRect, row);
    QFETCH(int, inset);
    QFETCH(QSize, iconSize);
    QFETCH(QRect, icon);
    QFETCH(QRect, text);
    const tw::RowLayout layout = tw::LayoutRow(row, inset, iconSize);
    QCOMPARE(layout.icon, icon);
    QCOMPARE(layout.text, text);
    // The cell around the icon keeps the row's height even where the icon is taller or shorter.
    QCOMPARE(layout.iconCell.top(), row.top());
    QCOMPARE(layout.iconCell.height(), row.height());
  }
};

TW_QTEST_MAIN(OwnerDrawnListTest)
#include "OwnerDrawnListTest.moc"
