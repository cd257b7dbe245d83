// "Properties" of a channel: what it shows, what Done stores and Cancel keeps, the rule that
// ties the embedded-images boxes together, the password kept sealed in the channels file, and
// the Back key of a Smartphone.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "Channel.h"
#include "ChannelPropertiesDialog.h"
#include "ChannelStore.h"
#include "DialogTestSupport.h"
#include "FakeVolumes.h"
#include "IntervalBox.h"
#include "PasswordProtector.h"
#include "StorageLayout.h"
#include "StorePersistence.h"
#include "TempDir.h"
#include "UiTestMain.h"

namespace tw {

namespace {

constexpr Platform kSmartphone{PlatformKind::Version4Smartphone, true};
constexpr Platform kPocketPc{PlatformKind::Version3Device, false};

// Each call makes a new channel, so a test may change its own freely. Three of the four check box
// flags are on and dwnldStories is off, which the tests of the boxes build on.
std::shared_ptr<Channel> SampleChannel() {
  auto channel = std::make_shared<Channel>();
  channel->ID = 7;
  channel->xmlUrl = u"https://example.org/harbour.xml";
  channel->title = u"Harbour Weekly";
  channel->userName = u"skipper";
  channel->password = u"l1ghthouse";
  channel->updateValue = 15;
  channel->updateUnit = UpdateUnit::Minutes;
  channel->showEmbedImages = true;
  channel->dwnldEmbedImages = true;
  channel->dwnldStories = false;
  channel->dwnldPodcasts = true;
  channel->updateTime.Set({2024, 3, 0, 5, 14, 30, 0, 0});
  return channel;
}

// The fields the dialog edits, and the interval it does not show, side by side for comparing.
struct Fields {
  // The order of these members is the order in which FieldsOf and the expected value in the Done
  // test list their initialisers.
  OptionalText url, title, userName, password;
  std::int32_t updateValue;
  UpdateUnit updateUnit;
  bool show, downloadImages, stories, podcasts;
  // Compares member by member. A field added at the end must also be filled in FieldsOf and in the
  // expected value, since aggregate initialisation would otherwise give it a default without an
  // error.
  friend bool operator==(const Fields&, const Fields&) = default;
};

// Copies the values out, so a result taken before a dialog runs stays as it was while the channel
// changes.
Fields FieldsOf(const Channel& channel) {
  return {
      channel.xmlUrl,       channel.title,        channel.userName,        channel.password,
      channel.updateValue,  channel.updateUnit,   channel.showEmbedImages, channel.dwnldEmbedImages,
      channel.dwnldStories, channel.dwnldPodcasts};
}

// Looks a control up by type and object name, at any depth below the dialog. A missing control
// ends the whole test program through qFatal, which is why callers can use the reference without a
// check.
template <typename Control>
Control& Find(QWidget& dialog, const char* name) {
  auto* control = dialog.findChild<Control*>(QString::fromLatin1(name));
  if (!control) qFatal("no control %s", name);
  return *control;
}

// Goes through key events, as typing does, so the edit box's own length limit and its edit signals
// apply. With an empty text the Delete key alone does the work and the box ends up empty.
void Retype(QWidget& dialog, const char* name, const QString& text) {
  auto& edit = Find<QLineEdit>(dialog, name);
  edit.setFocus();
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_Delete);
  QTest::keyClicks(&edit, text);
}

// Clicks near the left edge at half height, where the check mark is. The default position is the
// middle of the widget, and in a box stretched wider than its caption a click there can miss the
// part that reacts.
void Click(QWidget& dialog, const char* name) {
  auto& box = Find<QCheckBox>(dialog, name);
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
}

// Shows the dialog with show() instead of exec(), so the test keeps control and can press keys and
// read result() afterwards. Done writes into the channel passed here, so that channel must outlive
// this object.
struct ShownDialog {
  explicit ShownDialog(Channel& channel, const Platform& platform = kDesktopPlatform,
                       std::uintmax_t offlineBytes = 0)
      : dialog(channel, platform, offlineBytes) {
    dialog.resize(240, 320);
    dialog.show();
    // A constructor cannot use QVERIFY, which returns from the function it stands in, so a dialog
    // that never appears ends the program.
    if (!QTest::qWaitForWindowExposed(&dialog)) qFatal("dialog not shown");
  }
  ChannelPropertiesDialog dialog;
};

}  // namespace

class ChannelPropertiesDialogTest : public QObject {
  Q_OBJECT

private slots:
  // Kilobytes are rounded up: 1 byte reads as 1 KB, and 1048575 bytes, one short of a megabyte, as
  // 1024 KB. From the megabyte on there is a decimal: 1572864 bytes are 1.5 MB. The line is
  // visible even for 0 bytes.
  void showsTheDiskItsOfflineFilesUse() {
    auto channel = SampleChannel();
    const std::pair<std::uintmax_t, const char*> cases[] = {
        {0, "Offline files: 0 KB"},
        {1, "Offline files: 1 KB"},
        {1024 * 1024 - 1, "Offline files: 1024 KB"},
        {3 * 1024 * 1024 / 2, "Offline files: 1.5 MB"},
    };
    for (const auto& [bytes, text] : cases) {
      // The byte count is a constructor argument, so each case needs its own dialog.
      ShownDialog shown(*channel, kDesktopPlatform, bytes);
      const auto* use = shown.dialog.findChild<QLabel*>(QStringLiteral("offlineFilesUse"));
      QVERIFY(use);
      QCOMPARE(use->text(), QString::fromLatin1(text));
      QVERIFY(use->isVisible());
    }
  }
  void showsTheChannelAsItIs() {
    auto channel = SampleChannel();
    ShownDialog shown(*channel);
    QWidget& dialog = shown.dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties"));
    QCOMPARE(Find<QLineEdit>(dialog, "channelUrl").text(),
             QStringLiteral("https://example.org/harbour.xml"));
    QCOMPARE(Find<QLineEdit>(dialog, "channelTitle").text(), QStringLiteral("Harbour Weekly"));
    QCOMPARE(Find<QLabel>(dialog, "lastUpdated").text(),
             QString::fromStdU16String(channel->updateTime.FormatDisplayWide()));
    // Without this check the comparison above would also pass if both the label and the formatted
    // time were empty.
    QVERIFY(!Find<QLabel>(dialog, "lastUpdated").text().isEmpty());
    QCOMPARE(Find<QLineEdit>(dialog, "userName").text(), QStringLiteral("skipper"));
    auto& password = Find<QLineEdit>(dialog, "password");
    // text() gives the real characters whatever the echo mode; the masking is checked separately
    // on the next line.
    QCOMPARE(password.text(), QStringLiteral("l1ghthouse"));
    QCOMPARE(password.echoMode(), QLineEdit::Password);
    QVERIFY(Find<QCheckBox>(dialog, "showEmbeddedImages").isChecked());
    QVERIFY(Find<QCheckBox>(dialog, "downloadEmbeddedImages").isChecked());
    QVERIFY(!Find<QCheckBox>(dialog, "downloadStories").isChecked());
    QVERIFY(Find<QCheckBox>(dialog, "downloadPodcasts").isChecked());
  }

  // The date line stands clear of the caption below it, and the check boxes read right.
  void theLastUpdatedLineStandsApartFromUserName_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("240x320") << QSize(240, 320);
    QTest::newRow("480x640") << QSize(480, 640);
  }
  void theLastUpdatedLineStandsApartFromUserName() {
    QFETCH(QSize, size);
    auto channel = SampleChannel();
    ShownDialog shown(*channel);
    shown.dialog.resize(size);
    // Lets the event loop run so that the layout for the new size is done before positions are
    // read.
    QTest::qWait(1);
    const QLabel& date = Find<QLabel>(shown.dialog, "lastUpdated");
    // The caption is found by its text. It stays null when no label reads "User Name:", and the
    // check after the loop then stops the test before the pointer is used.
    const QLabel* userName = nullptr;
    for (const QLabel* label : shown.dialog.findChildren<QLabel*>()) {
      if (label->text() == QStringLiteral("User Name:")) userName = label;
    }
    QVERIFY(userName);
    // Measures the line of text from the font and not from the label's height, which the layout
    // may stretch. With a date at y 100 and a font height of 14 the text ends at 114, and the
    // caption has to begin at 116 or lower.
    const int dateBottom = date.y() + QFontMetrics(date.font()).height();
    QVERIFY2(dateBottom + 2 <= userName->y(),
             qPrintable(QStringLiteral("date ends at %1, User Name: begins at %2")
                            .arg(dateBottom)
                            .arg(userName->y())));
    QCOMPARE(Find<QCheckBox>(shown.dialog, "downloadEmbeddedImages").text(),
             QStringLiteral("Pre-download Embedded images"));
  }

  // A default Channel has no update time set, and the label must then be empty instead of showing
  // some zero date.
  void aChannelNeverUpdatedShowsAnEmptyLastUpdatedLine() {
    Channel channel;
    ShownDialog shown(channel);
    QCOMPARE(Find<QLabel>(shown.dialog, "lastUpdated").text(), QString());
  }

  // The three clicks each flip a flag of the sample: stories goes on, podcasts and embedded images
  // go off. Showing images is left on, because switching it would change the download box as well.
  void doneStoresEveryBoxAndKeepsTheInterval() {
    auto channel = SampleChannel();
    ShownDialog shown(*channel);
    QWidget& dialog = shown.dialog;
    Retype(dialog, "channelUrl", QStringLiteral("https://example.net/tides.rss"));
    Retype(dialog, "channelTitle", QStringLiteral("Tide Tables"));
    Retype(dialog, "userName", QStringLiteral("harbourmaster"));
    Retype(dialog, "password", QStringLiteral("n3w-secret"));
    Click(dialog, "downloadStories");
    Click(dialog, "downloadPodcasts");
    Click(dialog, "downloadEmbeddedImages");
    QVERIFY(test::ClickSoftKey(shown.dialog, QStringLiteral("Done")));

    QCOMPARE(shown.dialog.result(), int(QDialog::Accepted));
    // The 15 minutes come from the sample and were not touched in the dialog, so they must come
    // back unchanged.
    const Fields expected{u"https://example.net/tides.rss",
                          u"Tide Tables",
                          u"harbourmaster",
                          u"n3w-secret",
                          15,
                          UpdateUnit::Minutes,
                          true,
                          false,
                          true,
                          false};
    QVERIFY(FieldsOf(*channel) == expected);
    // The ID is not among the compared fields, so it is checked on its own.
    QCOMPARE(channel->ID, 7);
  }

  // A channel has its own interval, or follows the one set in Options: then the number is greyed
  // and the unit it had is kept for the file.
  void theChannelsOwnIntervalOrTheOneSetInOptions() {
    auto channel = SampleChannel();
    ShownDialog shown(*channel);
    auto& interval = *shown.dialog.findChild<IntervalBox*>();
    QCOMPARE(interval.Number().value(), 15);
    QCOMPARE(interval.Units().currentText(), QStringLiteral("Minutes"));
    QCOMPARE(interval.Units().itemText(0), QStringLiteral("As set in Options"));
    // Entry 3 of the unit list is days and entry 0 is "As set in Options"; the checks after Done
    // confirm the first and the one above confirms the second.
    interval.Units().setCurrentIndex(3);
    interval.Number().setValue(2);
    QVERIFY(test::ClickSoftKey(shown.dialog, QStringLiteral("Done")));
    QCOMPARE(channel->updateValue, 2);
    QCOMPARE(channel->updateUnit, UpdateUnit::Days);

    ShownDialog again(*channel);
    auto& box = *again.dialog.findChild<IntervalBox*>();
    // Home moves a combo box to its first entry, here "As set in Options", by the keyboard as a
    // user could.
    QTest::keyClick(&box.Units(), Qt::Key_Home);
    QVERIFY(!box.Number().isEnabled());
    QVERIFY(test::ClickSoftKey(again.dialog, QStringLiteral("Done")));
    // -1 is what the channel stores when it follows the common interval.
    QCOMPARE(channel->updateValue, -1);

    // A third dialog on the same channel shows that the stored -1 is read back as "As set in
    // Options" with the number greyed.
    ShownDialog following(*channel);
    auto& shownBox = *following.dialog.findChild<IntervalBox*>();
    QCOMPARE(shownBox.Units().currentText(), QStringLiteral("As set in Options"));
    QVERIFY(!shownBox.Number().isEnabled());
  }

  // Both ways out run on a new channel after the same edits, so neither pass can hide what the
  // other left behind. Escape is sent to the edit box that has the focus, and on this platform it
  // closes the dialog; the Smartphone test below has the other behaviour.
  void cancelAndEscapeLeaveTheChannelAsItWas() {
    for (const bool byEscape : {false, true}) {
      auto channel = SampleChannel();
      const Fields before = FieldsOf(*channel);
      ShownDialog shown(*channel);
      Retype(shown.dialog, "channelUrl", QStringLiteral("https://changed.example/"));
      Retype(shown.dialog, "password", QStringLiteral("other"));
      Click(shown.dialog, "showEmbeddedImages");
      Click(shown.dialog, "downloadStories");
      if (byEscape) {
        QTest::keyClick(&Find<QLineEdit>(shown.dialog, "password"), Qt::Key_Escape);
      } else {
        QVERIFY(test::ClickSoftKey(shown.dialog, QStringLiteral("Cancel")));
      }
      QCOMPARE(shown.dialog.result(), int(QDialog::Rejected));
      // Rejected is 0, which is also the result of a dialog that has not ended yet, so it takes
      // this check to show that the dialog really closed.
      QVERIFY(!shown.dialog.isVisible());
      QVERIFY(FieldsOf(*channel) == before);
    }
  }

  // Pre-downloading embedded images is only offered while they are shown, and stored only then.
  void showEmbeddedImagesRule_data() {
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("download");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("storedShow");
    QTest::addColumn<bool>("storedDownload");
    QTest::addColumn<bool>("downloadBoxEnabled");
    const QString show = QStringLiteral("showEmbeddedImages");
    const QString download = QStringLiteral("downloadEmbeddedImages");
    QTest::newRow("unchecking show clears both")
        << true << true << QStringList{show} << false << false << false;
    QTest::newRow("checking show checks download too")
        << false << false << QStringList{show} << true << true << true;
    QTest::newRow("download unchecked alone")
        << true << true << QStringList{download} << true << false << true;
    // The first click clears both boxes and greys the second; the next click checks both. The
    // download box thus ends up checked although it started unchecked: its earlier state is not
    // remembered.
    QTest::newRow("off and on again checks download")
        << true << false << QStringList{show, show} << true << true << true;
    // No click at all: the channel comes with download on but show off, and pressing Done is
    // enough to store download as off.
    QTest::newRow("download kept from the file is not stored without show")
        << false << true << QStringList{} << false << false << false;
    QTest::newRow("untouched") << true << false << QStringList{} << true << false << true;
  }

  // Builds the channel from the first two columns, clicks the named boxes in order, and looks at
  // the download box before Done, while the dialog is still open. QTEST compares a value with the
  // column of the given name.
  void showEmbeddedImagesRule() {
    QFETCH(bool, show);
    QFETCH(bool, download);
    QFETCH(QStringList, clicks);
    Channel channel;
    channel.showEmbedImages = show;
    channel.dwnldEmbedImages = download;
    ShownDialog shown(channel);
    for (const QString& name : clicks) Click(shown.dialog, name.toLatin1().constData());
    QTEST(Find<QCheckBox>(shown.dialog, "downloadEmbeddedImages").isEnabled(),
          "downloadBoxEnabled");
    QVERIFY(test::ClickSoftKey(shown.dialog, QStringLiteral("Done")));
    QTEST(channel.showEmbedImages, "storedShow");
    QTEST(channel.dwnldEmbedImages, "storedDownload");
  }

  // An emptied title is never kept as a blank row: the feed's own title, else the placeholder.
  void emptyBoxesStoreAnEmptyAddressNoCredentialsAndAFallbackTitle() {
    auto channel = SampleChannel();
    ShownDialog shown(*channel);
    for (const char* name : {"channelUrl", "channelTitle", "userName", "password"})
      Retype(shown.dialog, name, QString());
    // Return in an edit box ends the dialog the way Done does.
    QTest::keyClick(&Find<QLineEdit>(shown.dialog, "channelTitle"), Qt::Key_Return);
    QCOMPARE(shown.dialog.result(), int(QDialog::Accepted));
    // The address is stored as an empty text that is present, while the user name and the password
    // below become absent values. OptionalText keeps the two cases apart.
    QCOMPARE(channel->xmlUrl, OptionalText(u""));
    // The placeholder is made from the channel's ID, which is 7 in the sample.
    QCOMPARE(channel->title, OptionalText(u"Channel #7"));
    QVERIFY(!channel->userName);
    QVERIFY(!channel->password);

    // Now that the feed has a title of its own, it wins over the placeholder. The title typed here
    // is two blanks, which count as empty too.
    channel->feedTitle = u"Harbour News";
    ShownDialog again(*channel);
    Retype(again.dialog, "channelTitle", QStringLiteral("  "));
    QVERIFY(test::ClickSoftKey(again.dialog, QStringLiteral("Done")));
    QCOMPARE(channel->title, OptionalText(u"Harbour News"));
  }

  void anAddressTypedWithoutASchemeGetsHttp() {
    auto channel = SampleChannel();
    ShownDialog shown(*channel);
    Retype(shown.dialog, "channelUrl", QStringLiteral("example.org/feed.xml"));
    QVERIFY(test::ClickSoftKey(shown.dialog, QStringLiteral("Done")));
    QCOMPARE(channel->xmlUrl, OptionalText(u"http://example.org/feed.xml"));
  }

  void aLongAddressIsCutAt1039Characters() {
    Channel channel;
    ShownDialog shown(channel);
    // Raises the box's own limit so that it can hold 1500 characters. The cut to 1039 then has to
    // come from Done and not from the edit box.
    Find<QLineEdit>(shown.dialog, "channelUrl").setMaxLength(4000);
    Find<QLineEdit>(shown.dialog, "channelUrl").setText(QString(1500, QLatin1Char('a')));
    QVERIFY(test::ClickSoftKey(shown.dialog, QStringLiteral("Done")));
    QCOMPARE(channel.xmlUrl->size(), std::size_t(1039));
  }

  // Follows a password from the keyboard through Done and SaveAll to the file on disk, then reads
  // that file into a second store. The same protector, with its keys in a temporary folder, serves
  // both directions.
  void theTypedPasswordReachesTheChannelsFileSealed() {
    test::FakeVolumes volumes;
    ChannelStore store;
    StorageLayout layout(volumes, store.Options());
    test::TempDir keys;
    PasswordProtector passwords(keys.Path());
    auto channel = SampleChannel();
    auto category = std::make_unique<Category>(OptionalText(u"News"));
    // The category shares the channel with the test, so what the dialog writes into it is what
    // SaveAll finds in the store.
    category->AppendChannel(channel);
    store.categories.push_back(std::move(category));
    store.nextID = 8;

    ShownDialog shown(*channel);
    Retype(shown.dialog, "password", QStringLiteral("Typed-Pa55word"));
    QVERIFY(test::ClickSoftKey(shown.dialog, QStringLiteral("Done")));
    QVERIFY(SaveAll(store, layout, passwords));

    const std::string file = test::ReadFileBytes(layout.ChannelsFilePath());
    // The user name is stored readable, so finding it proves that the channel was written. Without
    // this check the next one would also pass on an empty file.
    QVERIFY(file.find("skipper") != std::string::npos);
    QVERIFY(file.find("Typed-Pa55word") == std::string::npos);
    ChannelStore reopened;
    StorageLayout reopenedLayout(volumes, reopened.Options());
    QVERIFY(OpenChannelsFile(reopened, reopenedLayout, passwords).read);
    // The password comes back in full, so the file holds it in a form that can be opened again and
    // it was not merely left out.
    QCOMPARE(reopened.categories.at(0)->ChannelAt(0)->password, OptionalText(u"Typed-Pa55word"));
  }

  // The phone's Back key erases in the edit box instead of throwing away what was typed.
  void onASmartphoneBackErasesTheCharacterBeforeTheCursor() {
    auto channel = SampleChannel();
    ShownDialog shown(*channel, kSmartphone);
    auto& title = Find<QLineEdit>(shown.dialog, "channelTitle");
    title.setFocus();
    // Puts the cursor at the end without selecting anything, so Back takes away just the "y" of
    // "Weekly". With a selection the key would have erased more.
    title.end(false);
    QTest::keyClick(&title, Qt::Key_Escape);
    QCOMPARE(title.text(), QStringLiteral("Harbour Weekl"));
    // The key must not have reached the dialog, where Escape means cancel.
    QVERIFY(shown.dialog.isVisible());
    QVERIFY(test::ClickSoftKey(shown.dialog, QStringLiteral("Done")));
    QCOMPARE(channel->title, OptionalText(u"Harbour Weekl"));
  }

  void aPocketPcWithoutSoftKeysEndsWithTheDoneButton() {
    auto channel = SampleChannel();
    ShownDialog shown(*channel, kPocketPc);
    // There is no soft key bar on this platform, so ClickSoftKey has nothing to press and the
    // dialog's own button is used.
    QVERIFY(!shown.dialog.SoftKeysBar());
    Retype(shown.dialog, "channelTitle", QStringLiteral("Renamed"));
    QTest::mouseClick(&Find<QPushButton>(shown.dialog, "doneButton"), Qt::LeftButton);
    QCOMPARE(shown.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(channel->title, OptionalText(u"Renamed"));
  }

  // The dialog is taller than a small screen and scrolls; it never gets wider than the screen.
  void theBoxesFillTheWidthWithEqualMargins() {
    for (const int width : {240, 480}) {
      Channel channel;
      ShownDialog shown(channel);
      shown.dialog.resize(width, 320);
      QTest::qWait(0);
      const auto& url = Find<QLineEdit>(shown.dialog, "channelUrl");
      const int pageWidth = url.parentWidget()->width();
      // QRect::right() is x + width - 1, hence the extra 1. On a page 240 wide, a box at x 4 with
      // width 232 has its right edge at 235, and 240 - 235 - 1 gives 4, the same as the left
      // margin.
      QCOMPARE(pageWidth - url.geometry().right() - 1, url.x());
      const auto& podcasts = Find<QCheckBox>(shown.dialog, "downloadPodcasts");
      // The last box lies below the 320 pixels of the dialog, so the page is taller than the
      // screen and has to scroll.
      QVERIFY(podcasts.geometry().bottom() > 320);
      QVERIFY(pageWidth <= width);
    }
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::ChannelPropertiesDialogTest)
#include "ChannelPropertiesDialogTest.moc"
