// The menu tables, the soft-key bar and ApplyScreenMenu: what each screen's soft keys and Menu
// popup carry, and which command each choice sends.

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "CommandDispatcher.h"
#include "CommandIds.h"
#include "MenuLibrary.h"
#include "MenuResources.h"
#include "SoftKeyBar.h"
#include "SoftKeyMenu.h"
#include "UiTestMain.h"

namespace tw {

namespace {

// "id text" for commands, "-" for separators, "text > (items)" for popups, joined with "; ".
QString Dump(const QMenu& menu) {
  // Separators are tested first and popups recurse, so the dump shows order and nesting as well as
  // texts, and one string comparison checks a whole menu. A category popup starts "40050 Refresh
  // All Channels; -; Selected Channel > (40110 Show Channel; ...". Texts are taken as the action
  // holds them, so an ampersand that is to be displayed stays doubled, as in "Date && Time".
  QStringList items;
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      items << QStringLiteral("-");
    } else if (action->menu()) {
      items << action->text() + QStringLiteral(" > (") + Dump(*action->menu()) + ")";
    } else {
      items << QString::number(action->data().toInt()) + " " + action->text();
    }
  }
  return items.join(QStringLiteral("; "));
}

// Searches depth first and gives the first match in menu order, or null. The action that carries a
// popup is never returned itself, only items inside it. An action without data reads as 0, so 0 is
// no use as a command to look for. The tests use the result unchecked, so a missing item ends the
// program instead of failing one comparison.
QAction* FindAction(const QMenu& menu, int command) {
  for (QAction* action : menu.actions()) {
    if (action->menu()) {
      if (QAction* found = FindAction(*action->menu(), command)) return found;
    } else if (action->data().toInt() == command) {
      return action;
    }
  }
  return nullptr;
}

// Shared by the welcome, item and story rows, which carry the same sizes at different depths. The
// order is that of the menu, largest first, and does not follow the numbers.
const QString kSizes = "40212 Largest; 40023 Larger; 40024 Medium; 40025 Smaller; 40026 Smallest";
const QString kPodcast =
    "Podcast > (40151 Download Podcast; 40152 Play Podcast; -; 40153 Copy To; 40154 Delete "
    "Podcast)";
// The category filter's items, as the table holds them before the category screen names them.
const QString kCategorySlots = [] {
  QStringList items;
  // Twenty slots, 41210 up to and including 41229, all with the same placeholder text: "41210
  // Category; 41211 Category; ...; 41229 Category".
  for (int command = 41210; command < 41230; ++command)
    items << QString::number(command) + " Category";
  return items.join("; ");
}();

// The main window's bar: built from bar 1044, then given the category screen's menu.
struct MainBar {
  // The order of the members matters. The owner and the library must exist before Create takes
  // them, and the bar, declared after both, is destroyed first. Were the owner to go first, it
  // would delete the bar as its child and the unique_ptr would delete it again.
  QWidget owner;
  MenuLibrary menus{MenuResources::Embedded()};
  std::unique_ptr<SoftKeyBar> bar{SoftKeyBar::Create(kMenuBarMain, menus, &owner)};
  SoftKeyIds ids;
  MainBar() { ApplyScreenMenu(*bar, menus, kMenuCategory, ids); }
};

}  // namespace

// Qt Test runs each private slot as a test, and one with a _data partner once for each row. The
// class has no members: every test builds its own bar and library, so no test depends on what
// another left behind.
class SoftKeyMenuTest : public QObject {
  Q_OBJECT

private slots:
  void eachScreenMenuGoesOnTheSoftKeys_data() {
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("leftText");
    QTest::addColumn<QString>("popup");
    // Menus and bars are looked up separately, so 1044 here names the welcome menu although the
    // main bar has the same number.
    QTest::newRow("welcome") << 1044 << 40117 << "Continue"
                             << "Text Size > (" + kSizes + "); 40208 ClearType; -; 40003 About...";
    QTest::newRow("category")
        << 1045 << 40108 << "New"
        << "40050 Refresh All Channels; -; Selected Channel > (40110 Show Channel; 40111 Download "
           "Channel; -; 40109 Delete Channel; -; 40036 Channel Properties); View > (40034 Mark All "
           "as Read; 40035 Mark All as Unread; -; 41206 New Channels Only; Category > (41205 All "
           "Categories; -; " +
               kCategorySlots +
               "); -; Layout > (40400 Automatic; 40401 Always One Screen; 40402 Always Side by "
               "Side)); -; 40041 Options; 40003 About; -; 40124 Quit Tidewire";
    // The doubled ampersand in "Date && Time" is Qt's way to write a plain one; a single one would
    // mark a shortcut letter.
    QTest::newRow("headlines")
        << 1046 << 40021 << "Back"
        << "40104 Refresh Channel; -; 40102 Previous Channel; 40103 Next Channel; -; View > (40030 "
           "New Headlines Only; -; 40034 Mark All as Read; 40035 Mark All as Unread; 41200 Mark as "
           "Read; -; "
           "Sort By > "
           "(40038 Do not sort; -; 40032 Date && Time; 40033 Status; -; 40039 Ascending)); " +
               kPodcast + "; -; 40036 Channel Properties";
    QTest::newRow("item")
        << 1047 << 40021 << "Back"
        << "40105 Previous News; 40106 Next News; 41200 Mark as Read; -; 40148 Read Story Offline; "
           "40140 Read Story Online; -; View > (Text Size > (" +
               kSizes + "); 40202 Fit to Screen; 40208 ClearType); " + kPodcast;
    QTest::newRow("story") << 1051 << 40021 << "Back"
                           << "40149 Previous Story; 40150 Next Story; 40140 Read Story Online; -; "
                              "Text Size > (" +
                                  kSizes + "); 40202 Fit to Screen; 40208 ClearType";
  }

  void eachScreenMenuGoesOnTheSoftKeys() {
    QFETCH(int, menu);
    QFETCH(int, left);
    QFETCH(QString, leftText);
    QFETCH(QString, popup);
    MainBar main;
    // Through another screen first, so that the popup must be replaced, not added to.
    QVERIFY(ApplyScreenMenu(*main.bar, main.menus, kMenuHeadlines, main.ids));
    // In the headlines row this applies the same menu twice, which must not double its items
    // either.
    QVERIFY(ApplyScreenMenu(*main.bar, main.menus, menu, main.ids));

    QCOMPARE(main.bar->LeftCommand(), left);
    QCOMPARE(main.bar->LeftText(), leftText);
    // The ids are filled in by ApplyScreenMenu and have to agree with what the bar itself reports.
    QCOMPARE(main.ids.left, left);
    QCOMPARE(main.bar->RightCommand(), kCommandMenu);
    QCOMPARE(main.bar->RightText(), QStringLiteral("Menu"));
    QCOMPARE(main.ids.right, kCommandMenu);
    QCOMPARE(Dump(*main.bar->RightPopup()), popup);
  }

  void chosenItemsAndKeysSendTheirCommands() {
    MainBar main;
    // Choices leave by two routes: a key with a command of its own signals from the bar, an item
    // of a popup from the library that owns the menus. Listening to both shows that neither choice
    // is reported on the wrong side or twice.
    QSignalSpy fromKeys(main.bar.get(), &SoftKeyBar::commandChosen);
    QSignalSpy fromPopups(&main.menus, &MenuLibrary::commandChosen);
    ApplyScreenMenu(*main.bar, main.menus, kMenuItem, main.ids);

    // The mouse click is sent to the middle of the button, so the bar needs a real size and a
    // shown owner first.
    main.owner.resize(240, 40);
    main.bar->setGeometry(0, 0, 240, 40);
    main.owner.show();
    // The left key is the first button under the owner and the right key the last; the tests rely
    // on this order to tell them apart.
    QTest::mouseClick(main.owner.findChildren<QPushButton*>().first(), Qt::LeftButton);
    // Triggering the action sends the command without opening the popup, which would otherwise
    // wait for input.
    FindAction(*main.bar->RightPopup(), 40140)->trigger();
    // Deep in View > Text Size.
    FindAction(*main.bar->RightPopup(), 40025)->trigger();

    QCOMPARE(fromKeys.size(), 1);
    QCOMPARE(fromKeys.at(0).at(0).toInt(), kCommandBack);
    QCOMPARE(fromPopups.size(), 2);
    QCOMPARE(fromPopups.at(0).at(0).toInt(), 40140);
    QCOMPARE(fromPopups.at(1).at(0).toInt(), 40025);
  }

  void aCommandAsItemOneBecomesTheRightKey() {
    MainBar main;
    QSignalSpy fromKeys(main.bar.get(), &SoftKeyBar::commandChosen);
    QVERIFY(ApplyScreenMenu(*main.bar, main.menus, kMenuDialog, main.ids));

    QCOMPARE(main.bar->LeftCommand(), kCommandClose);
    QCOMPARE(main.bar->LeftText(), QStringLiteral("Done"));
    QCOMPARE(main.bar->RightCommand(), kCommandCancel);
    QCOMPARE(main.bar->RightText(), QStringLiteral("Cancel"));
    QCOMPARE(main.ids.right, kCommandCancel);
    // The key now sends its command instead of opening the emptied popup.
    auto* right = main.owner.findChildren<QPushButton*>().last();
    // A push button with a menu opens it when pressed, so the menu must be taken off the button,
    // not just emptied.
    QCOMPARE(right->menu(), nullptr);
    right->click();
    QCOMPARE(fromKeys.size(), 1);
    QCOMPARE(fromKeys.at(0).at(0).toInt(), kCommandCancel);
  }

  void sharedPopupsKeepTheirStateAcrossScreens() {
    MainBar main;
    ApplyScreenMenu(*main.bar, main.menus, kMenuItem, main.ids);
    QAction* larger = FindAction(*main.bar->RightPopup(), 40023);
    larger->setCheckable(true);
    larger->setChecked(true);
    // The headlines menu has no text sizes, so the popup leaves the bar completely before it comes
    // back.
    ApplyScreenMenu(*main.bar, main.menus, kMenuHeadlines, main.ids);
    ApplyScreenMenu(*main.bar, main.menus, kMenuItem, main.ids);

    // Compares the pointers: the same action must return, not an equal copy, because the check
    // mark lives in the action.
    QCOMPARE(FindAction(*main.bar->RightPopup(), 40023), larger);
    QVERIFY(larger->isChecked());
  }

  void anUnknownMenuLeavesTheBarAsItWas() {
    MainBar main;
    const QString before = Dump(*main.bar->RightPopup());
    // The lookup has to fail before anything is changed. 40108 below is the left key of the
    // category menu that MainBar applied.
    QVERIFY(!ApplyScreenMenu(*main.bar, main.menus, 4242, main.ids));
    QCOMPARE(main.bar->LeftCommand(), 40108);
    QCOMPARE(Dump(*main.bar->RightPopup()), before);
  }

  void dialogBarsCarryTheirKeys_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("keys");
    QTest::newRow("done/cancel") << 1048 << "1 Done | 2 Cancel";
    QTest::newRow("next") << 161 << "2006 Next | 2 Cancel";
    QTest::newRow("finish") << 162 << "2007 Finish | 2 Cancel";
    // An absent right key reads as command 0 with an empty text, hence the space at the end of the
    // expected string.
    QTest::newRow("single OK") << 163 << "1 OK | 0 ";
  }

  void dialogBarsCarryTheirKeys() {
    QFETCH(int, number);
    QFETCH(QString, keys);
    QWidget owner;
    MenuLibrary menus(MenuResources::Embedded());
    // No screen menu is applied here, so the keys come from the bar's own table entry alone.
    std::unique_ptr<SoftKeyBar> bar(SoftKeyBar::Create(number, menus, &owner));
    QVERIFY(bar);
    QCOMPARE(QStringLiteral("%1 %2 | %3 %4")
                 .arg(bar->LeftCommand())
                 .arg(bar->LeftText())
                 .arg(bar->RightCommand())
                 .arg(bar->RightText()),
             keys);
    QCOMPARE(bar->RightPopup(), nullptr);
  }

  void anUnknownBarIsNone() {
    MenuLibrary menus(MenuResources::Embedded());
    QCOMPARE(SoftKeyBar::Create(999, menus, nullptr), nullptr);
  }

  void everyEmbeddedItemHasItsText() {
    const MenuResources& resources = MenuResources::Embedded();
    // A std::function, because the lambda has to call itself by name to reach nested popups.
    // QVERIFY2 returns only from the lambda: a missing text fails the test, but the walk goes on
    // to the next items.
    std::function<void(const MenuItem&)> check = [&](const MenuItem& item) {
      if (item.kind != MenuItem::Kind::Separator) {
        QVERIFY2(!item.text.empty(), qPrintable(QString::number(item.command)));
      }
      for (const MenuItem& inner : item.items) check(inner);
    };
    for (const int number : {1044, 1045, 1046, 1047, 1048, 1051}) {
      // Returns from the test on a missing menu, before the loop below would dereference null.
      QVERIFY(resources.Menu(number));
      for (const MenuItem& item : resources.Menu(number)->items) check(item);
    }
  }

  void tableLinesThatDoNotFitAreSkipped() {
    // The first table holds menus, the second bars. A menu line has the menu's number, a level,
    // then a command, ">" for a popup or "-" for a separator, and optionally a text, all separated
    // by tabs.
    const MenuResources resources(
        "# comment\n"
        "7\t0\t100\n"
        "7\t0\t>\tLiteral\n"
        "7\t2\t300\n"  // no popup two levels down
        "7\t1\t-\n"
        "7\t1\tabc\n"            // not a command
        "7\t1\t40034\t#40035\n"  // the text of another string
        "8\t1\t5\n",             // level 1 with no popup open
        "9\t1\t40136\n"
        "10\tx\t40136\n");
    const MenuItem* menu = resources.Menu(7);
    QVERIFY(menu);
    // Of the six lines for menu 7 four survive: 100 and the popup at level 0, the separator and
    // 40034 at level 1 inside the popup.
    QCOMPARE(menu->items.size(), std::size_t(2));
    QCOMPARE(menu->items[0].command, 100);
    // A command for which no text is found is kept with an empty one, not dropped.
    QVERIFY(menu->items[0].text.empty());
    const MenuItem& popup = menu->items[1];
    QCOMPARE(popup.text, std::u16string(u"Literal"));
    QCOMPARE(popup.items.size(), std::size_t(2));
    QVERIFY(popup.items[0].kind == MenuItem::Kind::Separator);
    // The item sends 40034 but shows the text of 40035, as its last column asks.
    QCOMPARE(popup.items[1].text, std::u16string(u"Mark All as Unread"));
    // Menu 8 exists although its only line was skipped: an empty menu is not the same as an
    // unknown one.
    QVERIFY(resources.Menu(8) && resources.Menu(8)->items.empty());
    QVERIFY(resources.MenuBar(9));
    QCOMPARE(resources.MenuBar(9)->left.text, std::u16string(u"OK"));
    QVERIFY(!resources.MenuBar(9)->right);
    // The line for bar 10 has a letter where a number belongs, so no bar is made from it.
    QVERIFY(!resources.MenuBar(10));
  }

  void commandsRunByScreenWithGlobalOnesFirst() {
    CommandDispatcher dispatcher;
    QStringList ran;
    // Command 1 is registered both globally and for the item screen; "item 1" must never run.
    dispatcher.AddGlobal(1, [&] { ran << "global 1"; });
    dispatcher.Add(1, ScreenId::Item, [&] { ran << "item 1"; });
    dispatcher.Add(2, ScreenId::Item, [&] { ran << "item 2"; });
    dispatcher.Add(2, ScreenId::Story, [&] { ran << "story 2"; });

    QVERIFY(dispatcher.Dispatch(1, ScreenId::Item));
    QVERIFY(dispatcher.Dispatch(2, ScreenId::Story));
    QVERIFY(dispatcher.Dispatch(2, ScreenId::Item));
    // A command without a handler for the given screen returns false and runs nothing, even if
    // other screens handle it.
    QVERIFY(!dispatcher.Dispatch(2, ScreenId::Category));
    QVERIFY(!dispatcher.Dispatch(3, ScreenId::Item));
    QCOMPARE(ran, QStringList({"global 1", "story 2", "item 2"}));
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::SoftKeyMenuTest)
#include "SoftKeyMenuTest.moc"
