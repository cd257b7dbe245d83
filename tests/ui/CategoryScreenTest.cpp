// The channel list: rows, fonts, icons, counts, title order, the category filter and the list of
// channels with new items, the strip, and a tap on a row.

#include <QSignalSpy>
#include <QTest>

#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "OwnerDrawnList.h"
#include "ProgressBar.h"
#include "ShownChannels.h"
#include "UiTestMain.h"

namespace tw {

namespace {

using test::CategoryOutline;
using test::ChannelOutline;
using test::ChannelsOpml;

// The platform on which a narrow window leaves out the item total. The tests use it at widths of
// 176, 240 and 320.
constexpr Platform kSmartphone{PlatformKind::Version4Smartphone, true};

// Two categories in no order of their titles, with a failed channel and a character reference.
std::string MixedChannels(int categoryFilter = -1, bool newChannelsOnly = false) {
  // By title, without regard to case, the rows come out as IDs 5, 3, 2, 1, 4, and the row numbers
  // in the tests rest on this. The reference is escaped twice: reading the XML turns &amp;#233;
  // into &#233;, which the screen must then show as é.
  return ChannelsOpml(
      CategoryOutline(
          "News", ChannelOutline({.id = 1, .title = "harbour Weekly", .items = 12, .newItems = 3}) +
                      ChannelOutline({.id = 2, .title = "Coastal Weather"}) +
                      ChannelOutline(
                          {.id = 3, .title = "Caf&amp;#233; Daily", .items = 4, .newItems = 4})) +
          CategoryOutline(
              "Sport",
              ChannelOutline(
                  {.id = 4, .title = "Zebra Times", .items = 5, .newItems = 5, .failed = true}) +
                  ChannelOutline({.id = 5, .title = "apple Sports", .items = 7, .newItems = 0})),
      categoryFilter, newChannelsOnly);
}

// Returns the store's own channel, so a test can change it in place. The screen shows the change
// only after SetChannelIcon or UpdateChannel. An unknown ID ends the whole run, as qFatal does not
// return.
Channel& StoreChannel(ChannelStore& store, int id) {
  for (const auto& category : store.categories) {
    for (const auto& channel : category->Channels()) {
      if (channel->ID == id) return *channel;
    }
  }
  qFatal("no channel %d", id);
}

QList<int> Icons(const OwnerDrawnList& list) {
  QList<int> icons;
  for (int row = 0; row < list.RowCount(); ++row) icons << list.Rows().Row(row).image;
  return icons;
}

}  // namespace

class CategoryScreenTest : public QObject {
  Q_OBJECT

private slots:
  void rowsShowTitlesCountsAndStateIconsInTitleOrder() {
    test::Reader reader;
    reader.WriteChannelsFile(MixedChannels());
    reader.Open();
    const OwnerDrawnList& list = reader.Category().List();
    QCOMPARE(test::Titles(list), QStringList({"apple Sports", u"Café Daily"_qs, "Coastal Weather",
                                              "harbour Weekly", "Zebra Times"}));
    // New items come first, then all items. A channel without items shows an empty text and not
    // "0/0".
    QCOMPARE(test::Counts(list), QStringList({"0/7", "4/4", "", "3/12", "5/5"}));
    QCOMPARE(Icons(list), QList<int>({0, 0, 0, 0, 2}));
    QCOMPARE(reader.Category().ChannelAt(3)->ID, 1);
  }

  void iconsFollowTheChannelStatus() {
    test::Reader reader;
    reader.WriteChannelsFile(MixedChannels());
    reader.Open();
    Channel& channel = StoreChannel(reader.Store(), 2);
    // The value 7 is none of the named states and must give the idle icon. It follows Failed, so
    // the icon has to change back from 2 to 0 to pass.
    for (const auto& [status, icon] :
         {std::pair{ChannelStatus::Updating, 1}, std::pair{ChannelStatus::Failed, 2},
          std::pair{ChannelStatus{7}, 0}, std::pair{ChannelStatus::Idle, 0}}) {
      channel.status = status;
      reader.Category().SetChannelIcon(channel);
      QCOMPARE(reader.Category().List().Rows().Row(2).image, icon);
    }
  }

  // Boldness is measured by the ink in a picture of the list. The two titles differ only in their
  // last letter, so the rest of the text would give about the same ink in the same font.
  void titlesAreBoldWhileTheChannelHasNewItems() {
    test::Reader reader;
    reader.WriteChannelsFile(ChannelsOpml(CategoryOutline(
        "News", ChannelOutline({.id = 1, .title = "Evening Post A", .items = 2, .newItems = 1}) +
                    ChannelOutline({.id = 2, .title = "Evening Post B", .items = 2}))));
    reader.Open();
    OwnerDrawnList& list = reader.Category().List();
    const QImage shown = list.viewport()->grab().toImage();
    // The title column without the last letter, which differs.
    const auto titleInk = [&](int row) {
      QRect title = list.RowRect(row);
      // Ends the measured area shortly after the common part of the titles. Both rows use the same
      // width, so the areas can be compared.
      title.setWidth(list.TextWidth(QStringLiteral("Evening Post ")) + 20);
      return test::InkIn(shown, title);
    };
    // The bold title needs over a fifth more ink than the plain one: with 500 in row 1, row 0 must
    // have more than 600. The margin keeps small drawing differences from passing as bold.
    QVERIFY2(titleInk(0) > titleInk(1) * 6 / 5,
             qPrintable(QStringLiteral("%1 / %2").arg(titleInk(0)).arg(titleInk(1))));
  }

  // The short form needs both a smartphone and a narrow window: 240 on a smartphone and 176 on the
  // desktop each keep both counts.
  void countsOnANarrowSmartphoneShowNewItemsAlone_data() {
    QTest::addColumn<bool>("smartphone");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QString>("columnSample");
    QTest::newRow("Smartphone 176") << true << 176 << "3"
                                    << "XXX";
    QTest::newRow("Smartphone 240") << true << 240 << "3/12"
                                    << "XXX/XXX";
    QTest::newRow("desktop 176") << false << 176 << "3/12"
                                 << "XXX/XXX";
  }

  void countsOnANarrowSmartphoneShowNewItemsAlone() {
    QFETCH(bool, smartphone);
    QFETCH(int, width);
    QFETCH(QString, counts);
    QFETCH(QString, columnSample);
    test::Reader reader;
    reader.WriteChannelsFile(MixedChannels());
    reader.Open(QSize(width, 220), smartphone ? kSmartphone : kDesktopPlatform);
    const OwnerDrawnList& list = reader.Category().List();
    QCOMPARE(list.RowText(3, 1), counts);
    // The column is measured in the bold font, the wider case, so that the counts of channels with
    // new items fit as well.
    const QFont bold = list.Style().boldFont;
    QCOMPARE(reader.Category().CountColumnWidth(), list.TextWidth(columnSample, &bold));
  }

  // The counts are chosen again when the width changes: the row filled as "3" at 176 must read
  // "3/12" at 320 without the channels being loaded again.
  void aWiderWindowGivesTheSmartphoneBothCounts() {
    test::Reader reader;
    reader.WriteChannelsFile(MixedChannels());
    reader.Open(QSize(176, 220), kSmartphone);
    reader.Window().resize(320, 240);
    QCOMPARE(reader.Category().List().RowText(3, 1), QStringLiteral("3/12"));
  }

  // The filter is an index into the categories and -1 takes them all. An index past the end gives
  // an empty list, not an error and not every channel.
  void theCategoryFilterChoosesTheListedChannels_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("all") << -1
                         << QStringList({"apple Sports", u"Café Daily"_qs, "Coastal Weather",
                                         "harbour Weekly", "Zebra Times"});
    QTest::newRow("second category") << 1 << QStringList({"apple Sports", "Zebra Times"});
    QTest::newRow("no such category") << 5 << QStringList();
  }

  void theCategoryFilterChoosesTheListedChannels() {
    QFETCH(int, filter);
    QFETCH(QStringList, titles);
    test::Reader reader;
    reader.WriteChannelsFile(MixedChannels(filter));
    reader.Open();
    QCOMPARE(test::Titles(reader.Category().List()), titles);
  }

  void withNewChannelsOnlyAChannelReadToTheEndLeavesTheList() {
    test::Reader reader;
    reader.WriteChannelsFile(MixedChannels(-1, true));
    reader.Open();
    CategoryScreen& screen = reader.Category();
    QCOMPARE(test::Titles(screen.List()),
             QStringList({u"Café Daily"_qs, "harbour Weekly", "Zebra Times"}));

    // Selects the very channel that is about to leave, so the test also shows where the selection
    // goes: to harbour Weekly, which moves up into row 0.
    screen.List().SelectRow(0);
    Channel& cafe = StoreChannel(reader.Store(), 3);
    cafe.SetNewItemCount(0);
    screen.UpdateChannel(cafe, true);
    QCOMPARE(test::Titles(screen.List()), QStringList({"harbour Weekly", "Zebra Times"}));
    QCOMPARE(screen.SelectedChannel()->ID, 1);

    Channel& harbour = StoreChannel(reader.Store(), 1);
    harbour.SetNewItemCount(2);
    screen.UpdateChannel(harbour, true);
    // A channel that still has new items keeps its row, and only its count changes from 3/12 to
    // 2/12.
    QCOMPARE(test::Counts(screen.List()), QStringList({"2/12", "5/5"}));
    // A channel without a row does not come back by itself.
    cafe.SetNewItemCount(1);
    // UpdateChannel changes or removes an existing row but adds none, so Café Daily stays away
    // although it has a new item again.
    screen.UpdateChannel(cafe, true);
    QCOMPARE(screen.RowCount(), 2);
  }

  void anUpdatedChannelShowsItsNewTitleInItsPlace() {
    test::Reader reader;
    reader.WriteChannelsFile(MixedChannels());
    reader.Open();
    Channel& coastal = StoreChannel(reader.Store(), 2);
    // The new title sorts before "apple Sports", so the row must move from 2 to 0. Its references
    // have to be resolved for display, into a dash and an ampersand.
    coastal.title = u"Alpine Weather &#8212; daily &amp; weekly";
    coastal.SetItemCount(6);
    coastal.SetNewItemCount(6);
    coastal.status = ChannelStatus::Failed;
    reader.Category().UpdateChannel(coastal, false);
    const OwnerDrawnList& list = reader.Category().List();
    QCOMPARE(list.RowText(0, 0), u"Alpine Weather — daily & weekly"_qs);
    QCOMPARE(list.RowText(0, 1), QStringLiteral("6/6"));
    QCOMPARE(list.Rows().Row(0).image, 2);
  }

  void theStripTakesItsHeightAtTheBottomOnlyWhileShown() {
    test::Reader reader;
    reader.WriteChannelsFile(MixedChannels());
    reader.Open();
    CategoryScreen& screen = reader.Category();
    const int width = screen.width();
    const int height = screen.height();
    const int strip = screen.Strip().StripHeight();
    screen.ShowStrip(true);
    QVERIFY(screen.Strip().isVisible());
    // The list reaches one pixel past both sides, and the strip follows directly below it. With a
    // height of 200 and a strip of 20, the list covers y 1 to 180 and the strip 181 to 199, the
    // last line of the screen.
    QCOMPARE(screen.List().geometry(), QRect(-1, 1, width + 2, height - strip));
    QCOMPARE(screen.Strip().geometry(), QRect(-1, height - strip + 1, width + 2, strip - 1));
    screen.ShowStrip(false);
    QVERIFY(!screen.Strip().isVisible());
    QCOMPARE(screen.List().geometry(), QRect(-1, 1, width + 2, height));
  }

  void aTapOrEnterOnARowAsksToOpenIt() {
    test::Reader reader;
    reader.WriteChannelsFile(MixedChannels());
    reader.Open();
    // The spy has to be in place before the tap, as it records only signals sent after it was
    // made. Its count adds up, so Enter on the row that the tap selected brings it to 2.
    QSignalSpy opens(&reader.Category(), &CategoryScreen::OpenChannelRequested);
    reader.TapRow(1);
    QCOMPARE(opens.size(), 1);
    QCOMPARE(reader.Category().SelectedChannel()->ID, 3);
    QTest::keyClick(&reader.Category().List(), Qt::Key_Return);
    QCOMPARE(opens.size(), 2);
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::CategoryScreenTest)
#include "CategoryScreenTest.moc"
