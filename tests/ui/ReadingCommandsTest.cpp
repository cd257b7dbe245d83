// Reading through the main window as a user does: opening channels and headlines, moving between
// items, channels and stories, the sort and filter commands, Mark All and the mark of one item,
// the stories, followed links, and the Menu popup of the headlines, item and story screens.

#include <QTest>
#include <QWindow>
#include <filesystem>

#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "HeadlinesCommands.h"
#include "HeadlinesScreen.h"
#include "HtmlView.h"
#include "ItemCommands.h"
#include "ItemScreen.h"
#include "LocalHttpServer.h"
#include "OwnerDrawnList.h"
#include "RefreshEngine.h"
#include "StoryScreen.h"
#include "TempDir.h"
#include "UiTestMain.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

// Titles of the "Harbour Weekly" items in the order of the stored feed, so an index here is also
// the index ItemAt takes. By date, newest first, the same items come as 1, 2, 0, 3.
const QStringList kFeedOrder{"Ferry timetable changes for the spring season",
                             "Storm warning for the outer harbour",
                             "Harbour master on the new pier (interview)", "Lighthouse open day"};

// Three channels with stored feeds, listed as "Coastal Weather" (2 items), "Harbour Weekly" (4
// items, stories stored) and "Regatta Results" (1 item).
struct Reading : test::Reader {
  // The channels file and the feeds have to be on disk before Open. The IDs do not follow the
  // rows: ID 1 is "Harbour Weekly" in row 1, ID 2 is "Coastal Weather" in row 0, and ID 3 is
  // "Regatta Results" in row 2.
  explicit Reading(QSize size = QSize(240, 320), const Platform& platform = kDesktopPlatform) {
    WriteChannelsFile(test::ReadFileBytes(test::DataFile("screens/three_channels.opml")));
    WriteStoredFeed(1, test::ReadFileBytes(test::DataFile("screens/harbour_weekly.xml")));
    WriteStoredFeed(2, test::ReadFileBytes(test::DataFile("screens/coastal_weather.xml")));
    WriteStoredFeed(3, test::ReadFileBytes(test::DataFile("screens/regatta_results.xml")));
    Open(size, platform);
  }

  HeadlinesScreen& Headlines() { return objects->Headlines(); }
  ItemScreen& Item() { return objects->Item(); }
  StoryScreen& Story() { return objects->Story(); }
  ScreenId Current() { return window->CurrentScreen(); }
  bool Run(int command) { return window->RunCommand(command); }

  // Opens a channel by tapping its row, found by title. A title that is not listed gives row -1
  // and fails the test, but QVERIFY returns from this helper alone: the calling test runs on to
  // its next statement.
  void OpenChannel(const QString& title) {
    const int row = static_cast<int>(test::Titles(Category().List()).indexOf(title));
    QVERIFY(row >= 0);
    TapRow(row);
    QCOMPARE(Current(), ScreenId::Headlines);
  }
  // Takes a row of the list as it stands now, not an item index; after a sort or under New
  // Headlines Only the two differ. The events go to the viewport because RowRect is used in the
  // viewport's coordinates.
  void OpenHeadline(int row) {
    OwnerDrawnList& list = Headlines().List();
    const QPoint centre = list.RowRect(row).center();
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centre);
  }
  ChannelPtr Shown() { return Headlines().CurrentChannel(); }
  // The index counts the channel's own items, whatever the list's sort or filter, and must be
  // within them, as it is not checked. The channel keeps the item; the pointer is only for looking
  // at it.
  FeedItem* ItemAt(int index) { return Shown()->Items()[static_cast<std::size_t>(index)].get(); }
  // The item the item screen shows; none once it has left its channel.
  const FeedItem* ItemShown() {
    // Asks the item screen for its channel, not the headlines screen, so a test can compare what
    // the two hold. The item is found again by its key.
    const ChannelPtr& channel = Item().CurrentChannel();
    return channel ? channel->ItemOf(Item().CurrentItem()) : nullptr;
  }
  // The counts as the category list shows them, new items before all items: "3/4" after one of
  // four was read. An unknown title gives row -1, for which value() returns an empty string.
  QString CountsOf(const QString& title) {
    const auto row = test::Titles(Category().List()).indexOf(title);
    return test::Counts(Category().List()).value(row);
  }
  // Starts at false, so a command for which MenuText writes no state counts as not enabled.
  bool Enabled(int command) {
    bool enabled = false;
    MenuText(command, &enabled);
    return enabled;
  }
  bool Checked(int command) {
    bool checked = false;
    MenuText(command, nullptr, &checked);
    return checked;
  }
  // The place in the file name counts from 1, while ItemAt counts from 0: WriteStory(1, 2, html)
  // writes Channel1/Story2.htm, the story of ItemAt(1). The channel's folder may not be there yet,
  // so it is made first.
  void WriteStory(int id, int place, const std::string& html) {
    const fs::path story = DataFolder() / ("Channel" + std::to_string(id)) /
                           ("Story" + std::to_string(place) + ".htm");
    fs::create_directories(story.parent_path());
    test::WriteFileBytes(story, html);
  }
};

QString PageText(const HtmlView& view) { return view.toPlainText(); }

// Where a word of the page shows, in the view's viewport.
QPoint PointOf(HtmlView& view, const QString& word) {
  // The first occurrence of the word counts. Taking the middle of the selection keeps a click
  // inside the link and off its edges: a word selected from 7 to 10 gives position 8.
  const QTextCursor found = view.document()->find(word);
  QTextCursor middle(view.document());
  middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
  return view.cursorRect(middle).center();
}

}  // namespace

// Each test that needs the window builds a Reading of its own, so no read marks, options or opened
// links pass from one test to another. A slot ending in _data gives the rows for the test of the
// same name, which then runs once for each row.
class ReadingCommandsTest : public QObject {
  Q_OBJECT

private slots:
  void headlinesMenuStatesFollowTheStoreAndTheCategoryList_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("ascending");
    QTest::addColumn<int>("checkedSort");
    QTest::addColumn<bool>("ascendingChecked");
    // Without a sort the stored direction is kept but must not show as a check mark, so ascending
    // is 1 here and the expected mark is false.
    QTest::newRow("unsorted, ascending kept") << 0 << 1 << int{kCommandDoNotSort} << false;
    QTest::newRow("by date, descending") << 1 << 0 << int{kCommandSortByDate} << false;
    QTest::newRow("by status, ascending") << 2 << 1 << int{kCommandSortByStatus} << true;
    // A stored kind outside the three known ones checks none of the sort commands, hence the 0. It
    // still counts as a sort for Sort Ascending, which stays enabled and checked.
    QTest::newRow("unknown kind") << 5 << 1 << 0 << true;
  }

  void headlinesMenuStatesFollowTheStoreAndTheCategoryList() {
    QFETCH(int, kind);
    QFETCH(int, ascending);
    QFETCH(int, checkedSort);
    QFETCH(bool, ascendingChecked);
    ChannelStore store;
    store.view.sortKind = static_cast<SortKind>(kind);
    store.view.sortDirection = static_cast<SortDirection>(ascending);
    // After the view come three flags: whether a refresh runs, whether there is a previous channel
    // and whether there is a next one. The second call below turns all three round.
    const MenuStates states = HeadlinesMenuStates(store.view, false, false, true);
    for (const int command : {kCommandDoNotSort, kCommandSortByDate, kCommandSortByStatus}) {
      // The check mark is an optional value inside the state, so it is read through two
      // dereferences. All three commands are looked at in every row, which catches a second one
      // left checked as well as a missing mark.
      QCOMPARE(*FindMenuState(states, command)->checked, command == checkedSort);
    }
    const MenuItemState& up = *FindMenuState(states, kCommandSortAscending);
    // Enabling depends on the sort kind alone, the check mark on kind and direction together: by
    // date and descending gives an enabled entry without a mark.
    QCOMPARE(up.enabled, kind != 0);
    QCOMPARE(*up.checked, ascendingChecked);
    QVERIFY(!FindMenuState(states, kCommandPreviousChannel)->enabled);
    QVERIFY(FindMenuState(states, kCommandNextChannel)->enabled);
    QCOMPARE(*FindMenuState(states, kCommandRefreshChannel)->text, u"Refresh Channel");
    QVERIFY(!*FindMenuState(states, kCommandNewHeadlinesOnly)->checked);

    // The states found so far were worked out from the view as it was, so the changed option needs
    // a new call.
    store.view.newHeadlinesOnly = true;
    const MenuStates running = HeadlinesMenuStates(store.view, true, true, false);
    QCOMPARE(*FindMenuState(running, kCommandRefreshChannel)->text, u"Stop Refresh");
    QVERIFY(*FindMenuState(running, kCommandNewHeadlinesOnly)->checked);
    QVERIFY(FindMenuState(running, kCommandPreviousChannel)->enabled);
    QVERIFY(!FindMenuState(running, kCommandNextChannel)->enabled);
  }

  void itemAndStoryMenuStates() {
    // The flags are previous item, next item and whether the channel stores its stories.
    const MenuStates first = ItemMenuStates(false, true, true);
    QVERIFY(!FindMenuState(first, kCommandPreviousNews)->enabled);
    QVERIFY(FindMenuState(first, kCommandNextNews)->enabled);
    // Where stories are stored there is no state for this command at all, which leaves its entry
    // as it is. Where they are not, a state marked as removed takes the entry off the menu.
    QCOMPARE(FindMenuState(first, kCommandReadStoryOffline), nullptr);
    QVERIFY(FindMenuState(ItemMenuStates(true, false, false), kCommandReadStoryOffline)->removed);

    const MenuStates story = StoryMenuStates(true, false);
    QVERIFY(FindMenuState(story, kCommandPreviousStory)->enabled);
    QVERIFY(!FindMenuState(story, kCommandNextStory)->enabled);

    // The podcast items are on both menus; their states are the podcast commands' own.
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    for (const int command :
         {kCommandDownloadPodcast, kCommandPlayPodcast, kCommandCopyPodcast, kCommandDeletePodcast})
      QVERIFY(!reading.MenuText(command).isEmpty());
    // The item screen has a menu of its own, so the same four commands are looked for again. An
    // empty text would mean that the entry is not there.
    reading.OpenHeadline(2);
    for (const int command :
         {kCommandDownloadPodcast, kCommandPlayPodcast, kCommandCopyPodcast, kCommandDeletePodcast})
      QVERIFY(!reading.MenuText(command).isEmpty());
  }

  void openingAHeadlineMarksItReadAndShowsItsPage() {
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    QCOMPARE(test::Titles(reading.Headlines().List()), kFeedOrder);
    QCOMPARE(reading.CountsOf("Harbour Weekly"), QStringLiteral("4/4"));

    // Row 1 is item 1, as nothing is sorted or filtered. The one click has to show the page, set
    // the read mark, lower the channel's count from 4 to 3 and bring the category list's text in
    // line with it.
    reading.OpenHeadline(1);
    QCOMPARE(reading.Current(), ScreenId::Item);
    const FeedItem* storm = reading.ItemAt(1);
    QVERIFY(storm->read);
    QCOMPARE(reading.ItemShown(), storm);
    QCOMPARE(reading.Shown()->NewItemCount(), 3);
    QVERIFY(reading.Shown()->itemsChanged);
    QCOMPARE(reading.CountsOf("Harbour Weekly"), QStringLiteral("3/4"));
    QVERIFY(PageText(reading.Item().View()).contains("Gusts of up to 90 km/h"));

    // Read already: nothing more to count.
    reading.Run(kCommandBack);
    QCOMPARE(reading.Current(), ScreenId::Headlines);
    // Opening the same item twice must not lower the count twice: it stays at 3 and does not go to
    // 2.
    reading.OpenHeadline(1);
    QCOMPARE(reading.Shown()->NewItemCount(), 3);
  }

  void underNewHeadlinesOnlyTheReadRowGoesAndTheNextOneIsSelected() {
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    QVERIFY(!reading.Checked(kCommandNewHeadlinesOnly));
    // The command switches the option over, and the menu's mark has to follow the stored value.
    reading.Run(kCommandNewHeadlinesOnly);
    QVERIFY(reading.Store().view.newHeadlinesOnly);
    QVERIFY(reading.Checked(kCommandNewHeadlinesOnly));

    reading.OpenHeadline(1);
    reading.Run(kCommandBack);
    OwnerDrawnList& list = reading.Headlines().List();
    QCOMPARE(test::Titles(list), (QStringList{kFeedOrder[0], kFeedOrder[2], kFeedOrder[3]}));
    // Row 1 held item 1, which was read and so left the list. The rows are now items 0, 2 and 3,
    // and the selection stays at row 1, which is item 2.
    QCOMPARE(list.SelectedRow(), 1);

    // The read item has no row: Next News goes on with the row that took its place.
    reading.OpenHeadline(1);
    // Row 1 was item 2 this time, so after Back the list holds items 0 and 3.
    reading.Run(kCommandBack);
    reading.OpenHeadline(0);
    // Item 0 lost its row when it was opened, and item 3 moved up into row 0. Next News has to
    // show that row; simply adding one to the old row would run past the end and skip item 3.
    reading.Run(kCommandNextNews);
    QCOMPARE(reading.ItemShown(), reading.ItemAt(3));
  }

  void newsMovesAlongTheListAndLeavesAtBothEnds() {
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    reading.OpenHeadline(0);
    QVERIFY(!reading.Enabled(kCommandPreviousNews));
    QVERIFY(reading.Enabled(kCommandNextNews));
    // The menu shows this command disabled on the first item, yet running it still does something:
    // it goes back to the headlines.
    reading.Run(kCommandPreviousNews);
    QCOMPARE(reading.Current(), ScreenId::Headlines);

    reading.OpenHeadline(0);
    // Item 0 was read by opening it and each step reads one more, so after three steps the count
    // is 0/4. The list's selection moves along behind the item page, ready for Back.
    for (int index = 1; index < 4; ++index) {
      reading.Run(kCommandNextNews);
      QCOMPARE(reading.Current(), ScreenId::Item);
      QCOMPARE(reading.ItemShown(), reading.ItemAt(index));
      QVERIFY(reading.ItemAt(index)->read);
      QCOMPARE(reading.Headlines().List().SelectedRow(), index);
    }
    QCOMPARE(reading.CountsOf("Harbour Weekly"), QStringLiteral("0/4"));
    QVERIFY(reading.Enabled(kCommandPreviousNews));
    QVERIFY(!reading.Enabled(kCommandNextNews));
    reading.Run(kCommandNextNews);
    QCOMPARE(reading.Current(), ScreenId::Headlines);

    // Left and Right on a page that does not scroll sideways do the same.
    reading.OpenHeadline(2);
    // The key goes to the page's view, which has the arrows for sideways scrolling, so this also
    // checks that the view passes them on when there is nothing to scroll.
    QTest::keyClick(&reading.Item().View(), Qt::Key_Right);
    QCOMPARE(reading.ItemShown(), reading.ItemAt(3));
    QTest::keyClick(&reading.Item().View(), Qt::Key_Left);
    QCOMPARE(reading.ItemShown(), reading.ItemAt(2));
  }

  void newsFollowsTheSortedOrder() {
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    reading.Run(kCommandSortByDate);
    // By date, newest first, the rows are items 1, 2, 0, 3. Row 0 is therefore item 1, and the
    // next one is item 2, its neighbour in the list.
    reading.OpenHeadline(0);
    QCOMPARE(reading.ItemShown(), reading.ItemAt(1));
    reading.Run(kCommandNextNews);
    QCOMPARE(reading.ItemShown(), reading.ItemAt(2));
  }

  void sortCommandsAndTheirCheckMarks() {
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    OwnerDrawnList& list = reading.Headlines().List();
    QVERIFY(reading.Checked(kCommandDoNotSort));
    QVERIFY(!reading.Enabled(kCommandSortAscending));
    QVERIFY(!reading.Checked(kCommandSortAscending));

    // The first sort runs newest first, since the direction has not been changed yet. Sort
    // Ascending becomes enabled but gets no mark.
    reading.Run(kCommandSortByDate);
    QCOMPARE(test::Titles(list),
             (QStringList{kFeedOrder[1], kFeedOrder[2], kFeedOrder[0], kFeedOrder[3]}));
    QVERIFY(reading.Checked(kCommandSortByDate));
    QVERIFY(!reading.Checked(kCommandDoNotSort));
    QVERIFY(reading.Enabled(kCommandSortAscending));
    QVERIFY(!reading.Checked(kCommandSortAscending));

    // Already sorted by date: nothing changes, not even the selection.
    list.SelectRow(2);
    reading.Run(kCommandSortByDate);
    QCOMPARE(list.SelectedRow(), 2);

    // Turning the direction round gives the exact reverse, items 3, 0, 2, 1.
    reading.Run(kCommandSortAscending);
    QCOMPARE(reading.Store().view.sortDirection, SortDirection::Ascending);
    QCOMPARE(test::Titles(list),
             (QStringList{kFeedOrder[3], kFeedOrder[0], kFeedOrder[2], kFeedOrder[1]}));
    QVERIFY(reading.Checked(kCommandSortAscending));

    // Row 3 is item 1 in this order, so the storm warning becomes the one read item. By status,
    // ascending, it comes last, behind the three unread ones.
    reading.OpenHeadline(3);
    reading.Run(kCommandBack);
    reading.Run(kCommandSortByStatus);
    QCOMPARE(test::Titles(list).front(), kFeedOrder[3]);
    QCOMPARE(test::Titles(list).back(), kFeedOrder[1]);
    QVERIFY(reading.Checked(kCommandSortByStatus));

    // The direction was set to ascending above. With no sort in force its entry must lose both the
    // mark and the enabled state all the same, and the feed's order comes back.
    reading.Run(kCommandDoNotSort);
    QCOMPARE(test::Titles(list), kFeedOrder);
    QVERIFY(!reading.Enabled(kCommandSortAscending));
    QVERIFY(!reading.Checked(kCommandSortAscending));
  }

  void channelsFollowTheCategoryListAndEndOnTheCategoryScreen() {
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    QVERIFY(reading.Enabled(kCommandPreviousChannel));
    QVERIFY(reading.Enabled(kCommandNextChannel));

    // From row 1 to row 0 of the category list. The headlines change in place, and the category
    // list's selection moves along.
    reading.Run(kCommandPreviousChannel);
    QCOMPARE(reading.Current(), ScreenId::Headlines);
    QCOMPARE(reading.Shown()->title, OptionalText(u"Coastal Weather"));
    QCOMPARE(test::Titles(reading.Headlines().List()).size(), 2);
    QCOMPARE(reading.Category().SelectedRow(), 0);
    // Showing a channel reads none of its items, so both still count as new.
    QCOMPARE(reading.CountsOf("Coastal Weather"), QStringLiteral("2/2"));
    // Moving to a channel of another category must not set a category filter.
    QCOMPARE(reading.Store().view.categoryFilter, -1);
    QVERIFY(!reading.Enabled(kCommandPreviousChannel));
    // Before the first channel there is nothing to show, so the command leaves for the category
    // list.
    reading.Run(kCommandPreviousChannel);
    QCOMPARE(reading.Current(), ScreenId::Category);

    // Right on the list is Next Channel, across categories.
    reading.OpenChannel("Harbour Weekly");
    QTest::keyClick(&reading.Headlines().List(), Qt::Key_Right);
    QCOMPARE(reading.Shown()->title, OptionalText(u"Regatta Results"));
    QCOMPARE(reading.Category().SelectedRow(), 2);
    QVERIFY(!reading.Enabled(kCommandNextChannel));
    QTest::keyClick(&reading.Headlines().List(), Qt::Key_Left);
    QCOMPARE(reading.Shown()->title, OptionalText(u"Harbour Weekly"));
    // The first step goes from row 1 to row 2, the last channel; the second one runs past the end
    // and lands on the category screen.
    reading.Run(kCommandNextChannel);
    reading.Run(kCommandNextChannel);
    QCOMPARE(reading.Current(), ScreenId::Category);
  }

  void markAllOfTheShownChannel() {
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    reading.Run(kCommandMarkAllRead);
    QCOMPARE(reading.Shown()->NewItemCount(), 0);
    QVERIFY(reading.Shown()->itemsChanged);
    QCOMPARE(reading.CountsOf("Harbour Weekly"), QStringLiteral("0/4"));
    // Without the filter, read headlines keep their rows: marking changes the counts and not the
    // number of rows.
    QCOMPARE(reading.Headlines().List().RowCount(), 4);

    reading.Run(kCommandNewHeadlinesOnly);
    QCOMPARE(reading.Headlines().List().RowCount(), 0);
    // The list is empty at this point, so the command has to work on the channel's items and not
    // on the rows shown. All four then come back.
    reading.Run(kCommandMarkAllUnread);
    QCOMPARE(reading.Headlines().List().RowCount(), 4);
    QCOMPARE(reading.CountsOf("Harbour Weekly"), QStringLiteral("4/4"));
  }

  void theSecondClickOfADoubleClickOnAChannelOpensNoHeadline() {
    // Low enough for the headlines' header to end above the channel's row.
    Reading reading(QSize(240, 160));
    OwnerDrawnList& channels = reading.Category().List();
    const int harbour = static_cast<int>(test::Titles(channels).indexOf("Harbour Weekly"));
    // The spot is fixed in the window's coordinates, because the screen under it changes between
    // the two clicks.
    const QPoint point =
        channels.viewport()->mapTo(&reading.Window(), channels.RowRect(harbour).center());
    QWindow* window = reading.Window().windowHandle();
    // Sent to the window and not to a widget, so that Qt gives each event to the widget then under
    // the point. The first click opens the channel, and the second finds the headlines in its
    // place.
    QTest::mouseDClick(window, Qt::LeftButton, {}, point);
    QCOMPARE(reading.Current(), ScreenId::Headlines);
    OwnerDrawnList& headlines = reading.Headlines().List();
    // Where the second click went: onto a headline.
    QVERIFY(headlines.indexAt(headlines.viewport()->mapFrom(&reading.Window(), point)).isValid());
    // All four items are still new, so the second click opened none of them.
    QCOMPARE(reading.Shown()->NewItemCount(), 4);

    // A click of its own, on the same spot, opens the headline.
    QTest::mouseClick(window, Qt::LeftButton, {}, point);
    QCOMPARE(reading.Current(), ScreenId::Item);
    QCOMPARE(reading.Shown()->NewItemCount(), 3);
  }

  void oneItemMarkedReadOrUnreadFromTheHeadlinesAndItemScreens() {
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    OwnerDrawnList& list = reading.Headlines().List();
    // No row is selected on a freshly opened channel, so there is no item to mark.
    QVERIFY(!reading.Enabled(kCommandMarkItem));
    list.SelectRow(2);
    // The entry's text names what the command will do next, so it is the opposite of the item's
    // present state and changes after each run.
    QCOMPARE(reading.MenuText(kCommandMarkItem), QStringLiteral("Mark as Read"));
    reading.Run(kCommandMarkItem);
    QVERIFY(reading.ItemAt(2)->read);
    QVERIFY(reading.Shown()->itemsChanged);
    QCOMPARE(reading.CountsOf("Harbour Weekly"), QStringLiteral("3/4"));
    QCOMPARE(reading.MenuText(kCommandMarkItem), QStringLiteral("Mark as Unread"));
    reading.Run(kCommandMarkItem);
    QVERIFY(!reading.ItemAt(2)->read);
    QCOMPARE(reading.CountsOf("Harbour Weekly"), QStringLiteral("4/4"));

    // Opening marks the item read; on its page it is marked unread again, and its row shows it.
    reading.OpenHeadline(0);
    // Nothing is selected by hand here: on the item page the command works on the item shown.
    QCOMPARE(reading.MenuText(kCommandMarkItem), QStringLiteral("Mark as Unread"));
    reading.Run(kCommandMarkItem);
    QVERIFY(!reading.ItemAt(0)->read);
    QCOMPARE(reading.CountsOf("Harbour Weekly"), QStringLiteral("4/4"));
    QCOMPARE(reading.Shown()->NewItemCount(), 4);

    // Under New Headlines Only a headline marked read leaves the list.
    reading.Run(kCommandBack);
    reading.Run(kCommandNewHeadlinesOnly);
    // All four items are unread again by now, so the filter hides none and row 1 is item 1.
    list.SelectRow(1);
    reading.Run(kCommandMarkItem);
    QCOMPARE(test::Titles(list), (QStringList{kFeedOrder[0], kFeedOrder[2], kFeedOrder[3]}));
  }

  void refreshChannelReadsStopRefreshWhileARefreshRuns() {
    // Outlives the reader, which waits for its refreshes as it goes.
    test::LocalHttpServer server;
    // The held reply keeps the refresh running for as long as the menu is looked at. Without it
    // the refresh could end before the text is read.
    server.Routes().Get("/held.xml", [&server](const httplib::Request&, httplib::Response& out) {
      server.Hold(std::chrono::seconds(10));
      out.status = 404;
    });
    server.Start();
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    QCOMPARE(reading.MenuText(kCommandRefreshChannel), QStringLiteral("Refresh Channel"));
    // A refresh of all channels, held at the feeds.
    for (const ChannelPtr& channel : StoreChannels(reading.Store())) {
      // Every channel is pointed at the local server, so that none of them finishes early or asks
      // the real address in its feed file.
      channel->xmlUrl = ToWide(server.Url("/held.xml"));
    }
    QVERIFY(reading.objects->Engine().RefreshAll(true, {}));
    QCOMPARE(reading.MenuText(kCommandRefreshChannel), QStringLiteral("Stop Refresh"));
    // The same command starts or stops, depending on whether a refresh runs.
    reading.Run(kCommandRefreshChannel);
    QVERIFY(reading.objects->Engine().StopAsked());
    // Stopping is only asked for by the command and takes effect later, so the test handles events
    // until the engine is idle and fails if that takes too long.
    QTRY_VERIFY(!reading.objects->Engine().Running());
  }

  void storiesAreReadOfflineOnlyWhereTheChannelStoresThem() {
    Reading reading;
    // Places 2 and 3 are the stories of items 1 and 2; items 0 and 3 get none.
    reading.WriteStory(1, 2,
                       "<html><body><p>The full storm report.</p>"
                       "<a href=\"/harbour/storm-map\">map</a></body></html>");
    reading.WriteStory(1, 3, "<html><body><p>The whole interview.</p></body></html>");
    reading.OpenChannel("Harbour Weekly");
    reading.OpenHeadline(1);
    QCOMPARE(reading.MenuText(kCommandReadStoryOffline), QStringLiteral("Read Story Offline"));
    reading.Run(kCommandReadStoryOffline);
    QCOMPARE(reading.Current(), ScreenId::Story);
    QVERIFY(PageText(reading.Story().View()).contains("The full storm report."));

    // Next Story moves the item along with the story and marks it read, as Next News does, but
    // stays on the story screen.
    reading.Run(kCommandNextStory);
    QCOMPARE(reading.Current(), ScreenId::Story);
    QCOMPARE(reading.ItemShown(), reading.ItemAt(2));
    QVERIFY(reading.ItemAt(2)->read);
    QVERIFY(PageText(reading.Story().View()).contains("The whole interview."));
    // No story was stored for the last item: an empty page, nothing said.
    reading.Run(kCommandNextStory);
    QCOMPARE(reading.ItemShown(), reading.ItemAt(3));
    QVERIFY(PageText(reading.Story().View()).trimmed().isEmpty());
    QVERIFY(reading.messages.shown.empty());
    // Item 3 is the last one, so there is no further story and the command returns to the
    // headlines.
    reading.Run(kCommandNextStory);
    QCOMPARE(reading.Current(), ScreenId::Headlines);

    // A channel that does not store stories has no Read Story Offline, until an item of one that
    // does is shown again.
    reading.Run(kCommandBack);
    reading.OpenChannel("Coastal Weather");
    reading.OpenHeadline(0);
    // A removed entry has an empty text. Read Story Online does not depend on stored stories and
    // stays.
    QCOMPARE(reading.MenuText(kCommandReadStoryOffline), QString());
    QVERIFY(!reading.MenuText(kCommandReadStoryOnline).isEmpty());
    reading.Run(kCommandBack);
    reading.Run(kCommandBack);
    // The entry was taken off the menu for the other channel, so showing this one has to put it
    // back.
    reading.OpenChannel("Harbour Weekly");
    reading.OpenHeadline(0);
    QCOMPARE(reading.MenuText(kCommandReadStoryOffline), QStringLiteral("Read Story Offline"));
  }

  // On the desktop the browser opens a window of its own and the reader stays as it is.
  void storyLinksAndReadStoryOnlineLeaveTheProgram() {
    Reading reading;
    reading.WriteStory(1, 2,
                       "<html><body><p>Report</p>"
                       "<a href=\"/harbour/storm-map\">map</a></body></html>");
    reading.OpenChannel("Harbour Weekly");
    reading.OpenHeadline(1);
    reading.Run(kCommandReadStoryOffline);
    HtmlView& story = reading.Story().View();
    QTest::mouseClick(story.viewport(), Qt::LeftButton, {}, PointOf(story, "map"));
    // The page is a local file and its link has no host. It has to be completed to a full web
    // address before it is handed over.
    QCOMPARE(reading.links.opened,
             (std::vector<QUrl>{QUrl("https://example.org/harbour/storm-map")}));
    QVERIFY(!reading.window->IsHidden());
    QVERIFY(!reading.window->isMinimized());

    reading.Run(kCommandReadStoryOnline);
    // This command opens the item's own link, not the address of a link on the page. The earlier
    // click is still in the list, so the last entry is compared.
    QCOMPARE(reading.links.opened.back(), QUrl("https://example.org/harbour/storm"));
    QVERIFY(!reading.window->IsHidden());
    QCOMPARE(reading.Current(), ScreenId::Story);
    QVERIFY(reading.messages.shown.empty());
  }

  void linksOnTheItemPageLeaveOnlyAsWebAddresses() {
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    reading.OpenHeadline(1);
    HtmlView& page = reading.Item().View();
    QTest::mouseClick(page.viewport(), Qt::LeftButton, {}, PointOf(page, "Storm map"));
    QCOMPARE(reading.links.opened,
             (std::vector<QUrl>{QUrl("https://example.org/harbour/storm-map")}));

    // Emitting the signal gives the screen an address that no link on the page has. A file address
    // is dropped without a message, and the count stays at 1.
    emit page.LinkClicked("file:///etc/passwd");
    QCOMPARE(reading.links.opened.size(), std::size_t{1});
    QVERIFY(reading.messages.shown.empty());
  }

  // A phone steps aside for the browser, and only for one that opened; where no program opens
  // the link, a message says so and the reader stays.
  void handingALinkOverByPlatformKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("smartphone");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("hidden");
    // The last column is true only where the link opens and the platform is not the desktop.
    QTest::newRow("desktop") << int(PlatformKind::Desktop) << false << true << false;
    QTest::newRow("pocket pc") << int(PlatformKind::Version3PocketPc) << false << true << true;
    QTest::newRow("smartphone") << int(PlatformKind::Version5Smartphone) << true << true << true;
    QTest::newRow("desktop, no browser") << int(PlatformKind::Desktop) << false << false << false;
    QTest::newRow("pocket pc, no browser")
        << int(PlatformKind::Version3PocketPc) << false << false << false;
  }
  void handingALinkOverByPlatformKind() {
    QFETCH(int, kind);
    QFETCH(bool, smartphone);
    QFETCH(bool, opens);
    QFETCH(bool, hidden);
    // The platform has to be known when the window is built, so it goes in through the
    // constructor.
    Reading reading(QSize(240, 320), Platform{static_cast<PlatformKind>(kind), smartphone});
    reading.links.opens = opens;
    reading.OpenChannel("Harbour Weekly");
    reading.OpenHeadline(1);
    reading.Run(kCommandReadStoryOnline);
    // The request is recorded in every row, even where opening fails, so the count does not depend
    // on the outcome.
    QCOMPARE(reading.links.opened.size(), std::size_t{1});
    QCOMPARE(reading.window->IsHidden(), hidden);
    // Success is silent and failure gives one message. The text names the full address, so the
    // user can still use it elsewhere.
    QCOMPARE(reading.messages.shown.size(), std::size_t(opens ? 0 : 1));
    if (!opens) {
      QCOMPARE(reading.messages.shown[0].text,
               QStringLiteral("No program was found to open 'https://example.org/harbour/storm'."));
      QCOMPARE(reading.messages.shown[0].icon, MessageIcon::Warning);
    }
  }

  // Every menu shows the options checked, so every page shows them: the item and story pages and
  // the headlines screen's header alike, whichever screen they are chosen on.
  void viewOptionsReachEveryPage() {
    Reading reading;
    reading.WriteStory(1, 1, "<html><body><p>Ferry story</p></body></html>");
    reading.OpenChannel("Harbour Weekly");
    reading.OpenHeadline(0);
    HtmlView& item = reading.Item().View();
    HtmlView& story = reading.Story().View();
    HtmlView& header = reading.Headlines().Header();
    // The sizes are read before the command runs. The header is compared with its own earlier
    // size, as it need not have the same font as the two pages.
    const qreal storyBefore = story.font().pointSizeF();
    const qreal headerBefore = header.font().pointSizeF();
    reading.Run(kCommandTextLarger);
    QCOMPARE(reading.Store().Options().TextSize, 3u);
    QVERIFY(story.font().pointSizeF() > storyBefore);
    QCOMPARE(story.font(), item.font());
    QVERIFY(header.font().pointSizeF() > headerBefore);

    // The remaining options are switched from the story screen, whereas the text size was chosen
    // on the item screen. The mark must show on this menu too.
    reading.Run(kCommandReadStoryOffline);
    QVERIFY(reading.Checked(kCommandTextLarger));
    // Both options start switched on, so one run of each command switches it off.
    reading.Run(kCommandClearType);
    reading.Run(kCommandFitToScreen);
    for (HtmlView* page : {&item, &story, &header}) {
      // Only this one bit is compared, since the font's style strategy may carry others.
      QCOMPARE(page->font().styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    }
    QVERIFY(!item.Shrinks());
    QVERIFY(!story.Shrinks());
    // The header is sized to its strip and always fits it.
    QVERIFY(header.Shrinks());
  }

  void theItemPageAnswersItsPodcastMarker() {
    Reading reading;
    reading.OpenChannel("Harbour Weekly");
    // Row 2 is the interview, the item opened below; the list already shows a picture for it.
    QCOMPARE(reading.Headlines().List().Rows().Row(2).image, 2);
    reading.OpenHeadline(2);
    QCOMPARE(reading.Item().PodcastMarker(), 1048);
    // Asks the document for the picture by name, the way the page does when it is drawn, so the
    // view's own answer is tested.
    const QVariant marker = reading.Item().View().document()->resource(QTextDocument::ImageResource,
                                                                       QUrl("tw_podcast_image"));
    const QImage picture = marker.value<QImage>();
    QCOMPARE(picture.size(), QSize(16, 16));
    // The corner pixel is fully transparent, so the page's background shows through there.
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
  }
};

}  // namespace tw

// The test class is declared in this .cpp file, so the moc file for it has to be included after
// the class.
TW_QTEST_MAIN(tw::ReadingCommandsTest)
#include "ReadingCommandsTest.moc"
