// The welcome screen: its page and logo on each kind of device, the Continue button where there
// are no soft keys, Continue leading to the category screen, and the text size and ClearType
// commands with their check marks.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "CommandIds.h"
#include "HtmlView.h"
#include "PageCommands.h"
#include "UiTestMain.h"
#include "WelcomePage.h"
#include "WelcomeScreen.h"

// Checks the welcome page at three levels: the HTML and menu states computed from plain values,
// the widgets of an opened window, and commands run through that window. Each window test opens a
// Reader of its own, so options and channels start afresh. Tests that leave the page by Continue
// do so inside CancellingDialogs, since a modal dialog would otherwise block them. The declaration
// here lets a Platform travel in a QVariant, as the test data tables need.
Q_DECLARE_METATYPE(tw::Platform)

namespace tw {

namespace {

// The second value tells whether the device has soft keys; without them the screen needs its own
// Continue button.
constexpr Platform kPocketPcWithoutSoftKeys{PlatformKind::Version3Device, false};
constexpr Platform kSmartphone{PlatformKind::Version4Smartphone, true};

// Written out in full, not built from the program's own strings, so any change to the wording or
// markup shows up as a failure. The image name is the one LogoShown asks the document for.
const QString kWelcome = QStringLiteral(
    "<center><img src=\"tw_logo.bmp\"><br><br>Welcome to <b>Tidewire Pro</b>!<br><br>This RSS "
    "newsreader puts the latest headlines, weather, sports, business, and entertainment news "
    "right in your hands.<br>You just need to select what news feeds (Channels) you are "
    "interested in.</center>");
const QString kClickContinue =
    QStringLiteral("<center><br><br>To get started, please click <b>Continue</b>.</center>");

// Closes whatever modal dialog opens while `run` runs, as a user cancelling it would.
template <class Run>
void CancellingDialogs(Run run) {
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  // Must start before run(), which may not return while a dialog is open. The dialog's own event
  // loop keeps the timer firing, and as it repeats, a dialog opened after the first is closed too.
  poll.start();
  run();
}

// Asks the document for the image by the name used in the HTML, so the size is that of the picture
// the page gets, not just the number LogoBitmap() reports. A missing image gives an empty size and
// fails the comparison.
QSize LogoShown(WelcomeScreen& screen) {
  const QVariant logo = screen.PageView().document()->resource(QTextDocument::ImageResource,
                                                               QUrl(QStringLiteral("tw_logo.bmp")));
  return logo.value<QImage>().size();
}

}  // namespace

class WelcomeScreenTest : public QObject {
  Q_OBJECT

private slots:
  void thePageClosesWithTheContinueSentenceOnlyOnAPocketPcWithSoftKeys_data() {
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<bool>("sentence");
    QTest::addColumn<bool>("button");
    QTest::newRow("desktop") << kDesktopPlatform << true << false;
    QTest::newRow("Pocket PC without soft keys") << kPocketPcWithoutSoftKeys << false << true;
    // A Smartphone gets neither: it has soft keys, so no button, and its page leaves the sentence
    // out as well.
    QTest::newRow("Smartphone") << kSmartphone << false << false;
  }

  void thePageClosesWithTheContinueSentenceOnlyOnAPocketPcWithSoftKeys() {
    QFETCH(Platform, platform);
    QFETCH(bool, sentence);
    QFETCH(bool, button);
    QCOMPARE(WelcomePageHtml(platform),
             QStringLiteral("<html><body bgColor=\"#ffffff\" leftMargin=\"2\" topMargin=\"2\" "
                            "rightMargin=\"2\" bottomMargin=\"2\">") +
                 kWelcome + (sentence ? kClickContinue : QString()) +
                 QStringLiteral("</body></html>"));
    test::Reader reader;
    reader.Open(QSize(240, 320), platform);
    QCOMPARE(reader.objects->Welcome().ContinueButton() != nullptr, button);
    // Looks at the rendered text too, since the HTML above was made by a direct call and not by
    // the screen.
    QCOMPARE(reader.objects->Welcome().PageView().toPlainText().contains("please click"), sentence);
  }

  void theLogoIsAnsweredByTheScreenWidth() {
    // The limit lies between these widths: 219 still takes the small logo, 220 the large one. The
    // windows below fall on either side, with 176 and 240.
    QCOMPARE(WelcomeLogoBitmap(219), 1054);
    QCOMPARE(WelcomeLogoBitmap(220), 1051);
    test::Reader reader;
    reader.Open(QSize(176, 220), kSmartphone);
    WelcomeScreen& screen = reader.objects->Welcome();
    QCOMPARE(screen.LogoBitmap(), 1054);
    QCOMPARE(LogoShown(screen), QSize(176, 44));
    reader.Window().resize(240, 320);
    // Compared without waiting, so the screen must have picked the new logo by the time resize()
    // returns.
    QCOMPARE(screen.LogoBitmap(), 1051);
    QCOMPARE(LogoShown(screen), QSize(240, 60));
  }

  void theButtonSitsCentredInAStripTwiceItsHeightUnderThePage() {
    test::Reader reader;
    reader.Open(QSize(240, 320), kPocketPcWithoutSoftKeys);
    WelcomeScreen& screen = reader.objects->Welcome();
    const QPushButton& button = *screen.ContinueButton();
    QCOMPARE(button.text(), QStringLiteral("Continue"));
    QCOMPARE(button.size(), QSize(100, 20));
    const int height = screen.height();
    // The strip is 40 high, twice the button's 20, and the page gets the rest.
    QCOMPARE(screen.PageView().geometry(), QRect(0, 0, 240, height - 40));
    // Across, (240 - 100) / 2 = 70. Down, the formula comes to height - 30, 10 below the top of
    // the strip: on a screen 280 high the page ends at 240 and the button covers 250 to 270, with
    // 10 left under it.
    QCOMPARE(button.pos(), QPoint(70, (2 * height - 60) / 2));
  }

  void theButtonLeadsToTheCategoryScreenWithTheStoreOpen() {
    test::Reader reader;
    reader.Open(QSize(240, 320), kPocketPcWithoutSoftKeys);
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Welcome);
    CancellingDialogs([&] {
      QTest::mouseClick(reader.objects->Welcome().ContinueButton(), Qt::LeftButton);
      // Waits inside the lambda, so the timer goes on closing dialogs until the screen has
      // changed.
      QTRY_COMPARE(reader.Window().CurrentScreen(), ScreenId::Category);
    });
    QVERIFY(reader.objects->StoreOpen());
    QCOMPARE(reader.Category().RowCount(), 0);
  }

  void theContinueSoftKeyAfterACancelledWizardLeadsToTheEmptyChannelList() {
    test::Reader reader;
    reader.Open();
    CancellingDialogs([&] { QVERIFY(reader.Window().RunCommand(kCommandContinue)); });
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Category);
    QVERIFY(reader.objects->StoreOpen());
    QCOMPARE(reader.Category().RowCount(), 0);
  }

  void textSizeAndClearTypeApplyToTheWelcomePage() {
    test::Reader reader;
    reader.Open();
    const HtmlView& view = reader.objects->Welcome().PageView();
    // The size before any command serves as the medium one to compare with.
    const qreal medium = view.font().pointSizeF();
    QVERIFY(reader.Window().RunCommand(kCommandTextLargest));
    QCOMPARE(reader.Store().Options().TextSize, 4u);
    QVERIFY(view.font().pointSizeF() > medium);
    bool checked = false;
    // MenuText reports through its pointers; null means the enabled state is not wanted.
    reader.MenuText(kCommandTextLargest, nullptr, &checked);
    QVERIFY(checked);
    reader.MenuText(kCommandTextMedium, nullptr, &checked);
    QVERIFY(!checked);

    QVERIFY(reader.Window().RunCommand(kCommandClearType));
    // The command toggles: ClearType is on at the start, so one run turns it off, which shows as
    // the NoAntialias flag in the font.
    QCOMPARE(reader.Store().Options().ClearType, 0u);
    QCOMPARE(view.font().styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    QCOMPARE(reader.MenuText(kCommandClearType, nullptr, &checked), QStringLiteral("ClearType"));
    QVERIFY(!checked);
  }

  void theTextSizeCheckMarksFollowTheOption_data() {
    QTest::addColumn<uint>("level");
    QTest::addColumn<int>("checkedCommand");
    QTest::newRow("smallest") << 0u << kCommandTextSmallest;
    QTest::newRow("smaller") << 1u << kCommandTextSmaller;
    QTest::newRow("medium") << 2u << kCommandTextMedium;
    QTest::newRow("larger") << 3u << kCommandTextLarger;
    QTest::newRow("largest") << 4u << kCommandTextLargest;
    // A stored level beyond 4 checks Medium, so one size is marked whatever the option holds.
    QTest::newRow("out of range") << 9u << kCommandTextMedium;
  }

  void theTextSizeCheckMarksFollowTheOption() {
    QFETCH(uint, level);
    QFETCH(int, checkedCommand);
    AppOptions options;
    options.TextSize = level;
    options.FitToScreen = 0;
    const MenuStates states = PageMenuStates(options);
    for (const int command : kTextSizeCommands) {
      // Runs over all the size commands, so it also proves that no second one is checked.
      QCOMPARE(*FindMenuState(states, command)->checked, command == checkedCommand);
    }
    QCOMPARE(*FindMenuState(states, kCommandFitToScreen)->checked, false);
    // ClearType was not set above, so this is its default.
    QCOMPARE(*FindMenuState(states, kCommandClearType)->checked, true);
  }

  void thePodcastItemsAreGreyed() {
    test::Reader reader;
    reader.Open();
    for (const ScreenId screen : {ScreenId::Headlines, ScreenId::Item}) {
      reader.Window().ShowScreen(screen);
      for (const int command : {kCommandDownloadPodcast, kCommandPlayPodcast, kCommandCopyPodcast,
                                kCommandDeletePodcast}) {
        // Starts as true, so the test fails if MenuText leaves it untouched. The text must not be
        // empty either: the items have to be present and grey, not absent.
        bool enabled = true;
        QVERIFY(!reader.MenuText(command, &enabled).isEmpty());
        QVERIFY(!enabled);
      }
    }
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::WelcomeScreenTest)
#include "WelcomeScreenTest.moc"
