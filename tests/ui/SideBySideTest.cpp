// The wide window: the channels, the headlines and the page side by side, filled by choosing in
// the pane to their left; the switch to one screen and back as the window is resized or the View
// choice says; the menu bar's greying against each screen's own Menu popup; Tab and Space.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <filesystem>

#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "CommandIds.h"
#include "DesktopBars.h"
#include "HeadlinesScreen.h"
#include "HtmlView.h"
#include "ItemScreen.h"
#include "ReadingFixtures.h"
#include "StoryScreen.h"
#include "OwnerDrawnList.h"
#include "SoftKeyBar.h"
#include "UiTestMain.h"
#include "WideLayout.h"

namespace tw {

namespace {

namespace fs = std::filesystem;
using test::CategoryOutline;
using test::ChannelOutline;
using test::ChannelsOpml;

constexpr QSize kWide(1200, 800);
constexpr QSize kNarrow(600, 800);

// Two channels with stored feeds of unread items; Beta keeps stories, and its second item's is
// stored.
struct WideReader : test::Reader {
  explicit WideReader(QSize size = kWide) {
    std::string beta = ChannelOutline({.id = 2, .title = "Beta", .items = 2, .newItems = 2});
    beta.insert(beta.find("/>"), " tw_dwnldStories=\"yes\"");
    WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 1, .title = "Alpha", .items = 3, .newItems = 3}) + beta)));
    WriteStoredFeed(1, test::RssFeed("Alpha", 3));
    WriteStoredFeed(2, test::RssFeed("Beta", 2));
    fs::create_directories(DataFolder() / "Channel2");
    test::WriteFileBytes(DataFolder() / "Channel2/Story2.htm",
                         "<html><body><p>The whole story of Beta 2</p></body></html>");
    Open(size);
    window->activateWindow();
    // The panes follow the focus only in the active window.
    if (!QTest::qWaitForWindowActive(window.get())) qWarning("the window did not become active");
  }

  HeadlinesScreen& Headlines() { return objects->Headlines(); }
  ItemScreen& Item() { return objects->Item(); }
  ScreenId Current() { return window->CurrentScreen(); }
  QString ItemTitle() {
    const FeedItem* item = test::ItemOfKey(*Item().CurrentChannel(), Item().CurrentItem());
    return item ? QString::fromStdU16String(item->title.value_or(u"")) : QString();
  }
  void TapHeadline(int row) { test::TapListRow(Headlines().List(), row); }
  // As a click into the pane does.
  void FocusPane(ScreenId screen) { window->ScreenWindow(screen)->setFocus(Qt::MouseFocusReason); }
  // The bar's item of the command, after the menu was prepared as when it opens.
  QAction* BarAction(int command) {
    QMenuBar& bar = window->Bars().MenuBar();
    for (QAction* menu : bar.actions()) {
      emit menu->menu()->aboutToShow();
      if (QAction* action = test::FindAction(*menu->menu(), command)) return action;
    }
    return nullptr;
  }
};

}  // namespace

class SideBySideTest : public QObject {
  Q_OBJECT

private slots:
  void theWidthChoosesTheLayoutUnlessTheViewChoiceDoes_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("now");
    QTest::addColumn<bool>("sideBySide");
    const int automatic = static_cast<int>(ViewLayout::Automatic);
    QTest::newRow("narrow") << automatic << 480 << false << false;
    QTest::newRow("wide") << automatic << 900 << false << true;
    // Between the two thresholds the window stays as it is.
    QTest::newRow("shrinking a little") << automatic << 880 << true << true;
    QTest::newRow("growing a little") << automatic << 880 << false << false;
    QTest::newRow("shrunk") << automatic << 859 << true << false;
    QTest::newRow("always one") << static_cast<int>(ViewLayout::OneScreen) << 1600 << true << false;
    QTest::newRow("always side by side")
        << static_cast<int>(ViewLayout::SideBySide) << 300 << false << true;
    QTest::newRow("unknown choice") << 7 << 1000 << false << true;
  }

  void theWidthChoosesTheLayoutUnlessTheViewChoiceDoes() {
    QFETCH(int, choice);
    QFETCH(int, width);
    QFETCH(bool, now);
    QFETCH(bool, sideBySide);
    QCOMPARE(ShowsSideBySide(ViewLayoutOf(static_cast<std::uint32_t>(choice)), width, now),
             sideBySide);
  }

  void aWideWindowShowsThePanesUnderAMenuBar() {
    WideReader reader;
    MainWindow& window = reader.Window();
    QVERIFY(window.SideBySide());
    QCOMPARE(reader.Current(), ScreenId::Category);
    const QWidget* panes[] = {&reader.Category(), &reader.Headlines(), &reader.Item()};
    int right = 0;
    for (const QWidget* pane : panes) {
      QVERIFY(pane->isVisible());
      const QRect shown(pane->mapTo(&window, QPoint(0, 0)), pane->size());
      QVERIFY(shown.width() > 100);
      QVERIFY(shown.left() >= right);
      right = shown.right();
    }
    QVERIFY(window.Bars().MenuBar().isVisible());
    QVERIFY(window.Bars().ToolBar().isVisible());
    QVERIFY(!window.SoftKeys()->isVisible());

    // The welcome page is a screen of its own however wide the window.
    test::Reader fresh;
    fresh.Open(kWide);
    QCOMPARE(fresh.Window().CurrentScreen(), ScreenId::Welcome);
    QVERIFY(!fresh.Window().SideBySide());
    QVERIFY(fresh.Window().SoftKeys()->isVisible());
  }

  void choosingAChannelThenAHeadlineFillsThePanesToTheRight() {
    WideReader reader;
    reader.TapRow(0);
    QCOMPARE(test::Titles(reader.Headlines().List()),
             (QStringList{"Alpha 1", "Alpha 2", "Alpha 3"}));
    // The choice stays where it was made.
    QCOMPARE(reader.Current(), ScreenId::Category);

    reader.FocusPane(ScreenId::Headlines);
    QCOMPARE(reader.Current(), ScreenId::Headlines);
    reader.TapHeadline(0);
    QCOMPARE(reader.ItemTitle(), QStringLiteral("Alpha 1"));
    QCOMPARE(reader.Current(), ScreenId::Headlines);
    QCOMPARE(test::Counts(reader.Category().List()).front(), QStringLiteral("2/3"));

    // Next News and Next Channel run on their screens from whichever pane has the focus.
    reader.FocusPane(ScreenId::Category);
    reader.BarAction(kCommandNextNews)->trigger();
    QCOMPARE(reader.ItemTitle(), QStringLiteral("Alpha 2"));
    reader.BarAction(kCommandNextChannel)->trigger();
    QCOMPARE(test::Titles(reader.Headlines().List()), (QStringList{"Beta 1", "Beta 2"}));

    // The stored story opens in the page pane, Back returns to the item, and Back from the item
    // focuses the headlines.
    reader.TapHeadline(1);
    reader.FocusPane(ScreenId::Item);
    QVERIFY(reader.Window().RunCommand(kCommandReadStoryOffline));
    QCOMPARE(reader.Current(), ScreenId::Story);
    QVERIFY(reader.objects->Story().isVisible());
    QVERIFY(!reader.Item().isVisible());
    QVERIFY(reader.objects->Story().View().toPlainText().contains("The whole story of Beta 2"));
    QVERIFY(reader.Window().RunCommand(kCommandBack));
    QCOMPARE(reader.Current(), ScreenId::Item);
    QVERIFY(reader.Item().isVisible());
    QVERIFY(reader.Window().RunCommand(kCommandBack));
    QCOMPARE(reader.Current(), ScreenId::Headlines);
    QCOMPARE(reader.ItemTitle(), QStringLiteral("Beta 2"));
  }

  void resizingNarrowAndBackKeepsTheChannelAndTheItem() {
    WideReader reader;
    reader.TapRow(1);
    reader.FocusPane(ScreenId::Headlines);
    reader.TapHeadline(1);
    reader.FocusPane(ScreenId::Item);

    reader.Window().resize(kNarrow);
    QTRY_VERIFY(!reader.Window().SideBySide());
    QCOMPARE(reader.Current(), ScreenId::Item);
    QVERIFY(reader.Item().isVisible());
    QVERIFY(!reader.Headlines().isVisible());
    QCOMPARE(reader.Window().SoftKeys()->LeftText(), QStringLiteral("Back"));
    QCOMPARE(reader.ItemTitle(), QStringLiteral("Beta 2"));
    QVERIFY(reader.Window().RunCommand(kCommandBack));
    QCOMPARE(reader.Headlines().List().SelectedRow(), 1);

    reader.Window().resize(kWide);
    QTRY_VERIFY(reader.Window().SideBySide());
    QVERIFY(reader.Item().isVisible());
    QCOMPARE(reader.ItemTitle(), QStringLiteral("Beta 2"));
    QCOMPARE(test::Titles(reader.Headlines().List()), (QStringList{"Beta 1", "Beta 2"}));
    QCOMPARE(reader.Category().SelectedRow(), 1);
  }

  void theViewChoiceOverridesTheWidth() {
    WideReader reader;
    QVERIFY(reader.Window().RunCommand(kCommandLayoutOneScreen));
    QVERIFY(!reader.Window().SideBySide());
    QCOMPARE(reader.Store().Options().ViewLayout, 1u);
    bool checked = false;
    reader.MenuText(kCommandLayoutOneScreen, nullptr, &checked);
    QVERIFY(checked);
    // Chosen from the category screen's own menu, as the menu bar is gone.
    QVERIFY(reader.Window().RunCommand(kCommandLayoutSideBySide));
    reader.Window().resize(QSize(400, 600));
    QTRY_COMPARE(reader.Window().width(), 400);
    QVERIFY(reader.Window().SideBySide());
    QVERIFY(reader.BarAction(kCommandLayoutSideBySide)->isChecked());
    QVERIFY(reader.Window().RunCommand(kCommandLayoutAutomatic));
    QVERIFY(!reader.Window().SideBySide());
  }

  // Side by side, a command of the menu bar is greyed exactly when the Menu popup of the screen it
  // runs on greys it: the focused pane's screen when that offers it, else the first pane's that
  // does.
  void everyMenuBarCommandIsGreyedAsOnItsScreen_data() {
    QTest::addColumn<int>("focus");
    QTest::newRow("channels") << static_cast<int>(ScreenId::Category);
    QTest::newRow("headlines") << static_cast<int>(ScreenId::Headlines);
    QTest::newRow("page") << static_cast<int>(ScreenId::Item);
  }

  void everyMenuBarCommandIsGreyedAsOnItsScreen() {
    QFETCH(int, focus);
    WideReader reader;
    reader.TapRow(0);
    reader.FocusPane(ScreenId::Headlines);
    reader.TapHeadline(2);
    reader.FocusPane(static_cast<ScreenId>(focus));
    QCOMPARE(static_cast<int>(reader.Current()), focus);

    std::map<int, bool> onBar;
    for (const int command : reader.Window().Bars().Commands()) {
      onBar[command] = reader.BarAction(command)->isEnabled();
    }
    QVERIFY(onBar.size() > 30);
    // The same window on one screen, each screen's own menu.
    reader.Window().RunCommand(kCommandLayoutOneScreen);
    const ScreenId order[] = {static_cast<ScreenId>(focus), ScreenId::Category,
                              ScreenId::Headlines, ScreenId::Item};
    int compared = 0;
    for (const auto& [command, enabled] : onBar) {
      for (const ScreenId screen : order) {
        reader.Window().ShowScreen(screen);
        bool onScreen = true;
        const bool offered = !reader.MenuText(command, &onScreen).isEmpty() ||
                             reader.Window().SoftKeys()->LeftCommand() == command;
        if (!offered) continue;
        QVERIFY2(enabled == onScreen, qPrintable(QString::number(command)));
        ++compared;
        break;
      }
    }
    QVERIFY(compared > 30);
  }

  void tabGoesRoundThePanesAndSpaceReadsOnToTheNextUnread() {
    WideReader reader;
    reader.TapRow(0);
    reader.FocusPane(ScreenId::Headlines);
    reader.TapHeadline(1);
    reader.TapHeadline(0);

    reader.FocusPane(ScreenId::Category);
    const ScreenId forwards[] = {ScreenId::Headlines, ScreenId::Item, ScreenId::Category};
    for (const ScreenId next : forwards) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(reader.Current(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(reader.Current(), ScreenId::Item);

    // The short page is at its end at once: Space passes the read second item.
    QScrollBar* scroll = reader.Item().View().verticalScrollBar();
    QCOMPARE(scroll->value(), scroll->maximum());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(reader.ItemTitle(), QStringLiteral("Alpha 3"));
    QCOMPARE(reader.Headlines().List().SelectedRow(), 2);
    // At the last unread item it stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(reader.ItemTitle(), QStringLiteral("Alpha 3"));
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::SideBySideTest)
#include "SideBySideTest.moc"
