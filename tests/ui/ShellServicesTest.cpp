// What the shell hands to the desktop and takes from it: links, message boxes, the wait cursor,
// the bundled pictures and the termination signals.

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "BundledResources.h"
#include "OpenLink.h"
#include "QtMessageBoxes.h"
#include "ShellFakes.h"
#include "TerminationSignals.h"
#include "TransparentColour.h"
#include "UiTestMain.h"
#include "WaitCursor.h"

namespace tw {

namespace {

// The one kind of object that a signal handler may portably write and ordinary code read
// afterwards.
volatile std::sig_atomic_t gOwnHandlerRan = 0;
// Does nothing but set the flag, since very little is allowed inside a signal handler. The last
// test uses it to see which handler is in place.
extern "C" void OwnHandler(int) { gOwnHandlerRan = 1; }

}  // namespace

class ShellServicesTest : public QObject {
  Q_OBJECT

private slots:
  // Each row pairs a link as it stands in a page with the address expected at the desktop. The
  // refused rows cover other schemes, no scheme, and web or mail links that name no host or
  // recipient.
  void onlyWebAndMailLinksLeaveTheProgram_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");  // empty: refused
    QTest::newRow("http") << "http://example.org/a"
                          << "http://example.org/a";
    QTest::newRow("https with query") << "https://example.org/a?b=c#d"
                                      << "https://example.org/a?b=c#d";
    QTest::newRow("mailto") << "mailto:someone@example.org"
                            << "mailto:someone@example.org";
    // The scheme arrives in lower case, because QUrl normalises it when it parses the address.
    QTest::newRow("upper-case scheme") << "HTTPS://example.org/"
                                       << "https://example.org/";
    QTest::newRow("surrounding spaces") << "  http://example.org/b "
                                        << "http://example.org/b";
    QTest::newRow("prefix dropped") << "tw_http://example.org/story"
                                    << "http://example.org/story";
    QTest::newRow("prefix further on kept") << "http://example.org/tw_page"
                                            << "http://example.org/tw_page";
    // The capital letters are not taken for the prefix, so the text stays whole and has no web or
    // mail scheme.
    QTest::newRow("prefix is case-sensitive") << "TW_http://example.org/"
                                              << "";
    QTest::newRow("prefix dropped once") << "tw_tw_http://example.org/"
                                         << "";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    // The scheme is judged after the prefix has been dropped, so the prefix does not help a file
    // address through.
    QTest::newRow("prefixed file") << "tw_file:///home/user/notes.txt"
                                   << "";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("data") << "data:text/html,<b>hi</b>"
                          << "";
    QTest::newRow("ftp") << "ftp://example.org/file"
                         << "";
    QTest::newRow("no scheme") << "example.org/page"
                               << "";
    // Three slashes leave the host empty, and the rest is just a path.
    QTest::newRow("web without host") << "http:///etc/passwd"
                                      << "";
    QTest::newRow("mail without address") << "mailto:"
                                          << "";
    QTest::newRow("empty") << ""
                           << "";
  }

  void onlyWebAndMailLinksLeaveTheProgram() {
    QFETCH(QString, address);
    QFETCH(QString, opened);
    test::RecordingUrlOpener opener;
    // The result and the opener have to agree: a refused link returns false and does not reach the
    // opener, an accepted one returns true and reaches it once.
    QCOMPARE(OpenLink(address, opener), !opened.isEmpty());
    if (opened.isEmpty()) {
      QVERIFY(opener.opened.empty());
    } else {
      QCOMPARE(opener.opened.size(), std::size_t(1));
      QCOMPARE(opener.opened.front().toString(), opened);
    }
  }

  void messageBoxesCarryTheProgramNameAsCaption() {
    test::RecordingMessageBoxes boxes;
    boxes.answer = MessageAnswer::Yes;
    // Both ways of showing a box end in the fake's Ask, which records the caption and hands back
    // the answer set above.
    QVERIFY(boxes.ShowString(nullptr, StringId::DeleteChannelQuestion, MessageIcon::Question,
                             MessageButtons::YesNo) == MessageAnswer::Yes);
    // Called without buttons, which has to give a box with OK alone.
    boxes.Show(nullptr, QStringLiteral("Plain text"), MessageIcon::Warning);
    QCOMPARE(boxes.shown.size(), std::size_t(2));
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Tidewire"));
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Do you want to delete this channel?"));
    QVERIFY(boxes.shown[0].buttons == MessageButtons::YesNo);
    QCOMPARE(boxes.shown[1].caption, QStringLiteral("Tidewire"));
    QCOMPARE(boxes.shown[1].text, QStringLiteral("Plain text"));
    QVERIFY(boxes.shown[1].buttons == MessageButtons::Ok);
  }

  void qtBoxesShowWhatTheyAreAskedAndReportTheAnswer_data() {
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("answer");
    // Buttons and answers travel as plain ints, so the enumerations need no registration as test
    // data; they are cast back or compared as ints.
    QTest::newRow("yes") << true << int(QMessageBox::Yes) << int(MessageAnswer::Yes);
    QTest::newRow("no") << true << int(QMessageBox::No) << int(MessageAnswer::No);
    QTest::newRow("ok") << false << int(QMessageBox::Ok) << int(MessageAnswer::Ok);
  }

  void qtBoxesShowWhatTheyAreAskedAndReportTheAnswer() {
    QFETCH(bool, yesNo);
    QFETCH(int, click);
    QFETCH(int, answer);
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Set up before the box is shown, because ShowString blocks until it is closed. The timer
    // fires in the box's own event loop, copies what it shows into the locals and then clicks. The
    // locals are compared after the box is gone.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box->button(QMessageBox::StandardButton(click))->click();
    });
    QtMessageBoxes boxes;
    const MessageAnswer result =
        boxes.ShowString(nullptr, StringId::DeleteChannelQuestion,
                         yesNo ? MessageIcon::Question : MessageIcon::Error,
                         yesNo ? MessageButtons::YesNo : MessageButtons::Ok);
    QCOMPARE(int(result), answer);
    QCOMPARE(caption, QStringLiteral("Tidewire"));
    QCOMPARE(text, QStringLiteral("Do you want to delete this channel?"));
    // The two cases also cover the icons: Question stays a question, and Error becomes Qt's
    // Critical.
    QCOMPARE(icon, yesNo ? QMessageBox::Question : QMessageBox::Critical);
  }

  // Scopes may nest. The end of the inner one must leave the cursor of the outer one in place, and
  // the end of the outer one must leave no override behind.
  void theWaitCursorComesOffWhenTheLastScopeEnds() {
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    {
      const WaitCursor outer;
      {
        const WaitCursor inner;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
      }
      // Checked on its own first, so that a cursor taken off too early fails here and is not used
      // through a null pointer below.
      QVERIFY(QGuiApplication::overrideCursor());
      QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  void everyBitmapIsBundledInItsSize_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("redIsTransparent");
    // The icons are 16 by 16 pixels with red as their transparent colour; the two logos below have
    // their own sizes and are drawn whole.
    for (const int icon : {1024, 1044, 1045, 1026, 1047, 1048, 1049, 1050, 1035}) {
      QTest::addRow("%d", icon) << icon << QSize(16, 16) << true;
    }
    QTest::newRow("large logo") << 1051 << QSize(240, 60) << false;
    QTest::newRow("small logo") << 1054 << QSize(176, 44) << false;
  }

  void everyBitmapIsBundledInItsSize() {
    QFETCH(int, number);
    QFETCH(QSize, size);
    QFETCH(bool, redIsTransparent);
    const QImage image = ResourceBitmap(number);
    QCOMPARE(image.size(), size);
    // The pictures come without an alpha channel, so any transparency has to be made from the red.
    QVERIFY(!image.hasAlphaChannel());
    if (!redIsTransparent) return;
    // Red in the top left corner and opaque picture in the middle, so a list draws the picture
    // alone.
    QCOMPARE(image.pixelColor(0, 0), kTransparentRed);
    const QImage drawn = WithTransparentColour(image, kTransparentRed);
    QCOMPARE(drawn.pixelColor(0, 0).alpha(), 0);
    // Pixel 8, 8 lies in the middle of a 16 by 16 picture, where the icon itself must have stayed
    // opaque.
    QCOMPARE(drawn.pixelColor(8, 8).alpha(), 255);
  }

  void theApplicationIconComesInEveryDesktopSize() {
    const QIcon icon = ApplicationIcon();
    for (const int size : {16, 32, 48, 256}) {
      // QIcon may give a smaller pixmap than was asked for but not a larger one, so an equal size
      // shows that the icon has a picture big enough.
      QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
    }
  }

  void aTerminationSignalArrivesOnTheEventLoopAndTheOldHandlerComesBack() {
    // Installed before the object under test, so there is a handler of the program's own that it
    // must replace and later put back.
    std::signal(SIGTERM, OwnHandler);
    {
      TerminationSignals termination;
      QVERIFY(termination.Installed());
      QSignalSpy requested(&termination, &TerminationSignals::terminationRequested);
      // Raised twice in a row before the event loop runs again. The two may be reported as one,
      // which is why at least one report is expected and not exactly two.
      std::raise(SIGTERM);
      std::raise(SIGTERM);
      // The report comes through the event loop, so it can arrive no earlier than this wait, which
      // lets the loop run.
      QTRY_VERIFY(requested.size() >= 1);
      // While the object lives, the signal must not also reach the handler that was there before.
      QVERIFY(!gOwnHandlerRan);
    }
    // The object is gone at the end of the block, so this signal has to reach the old handler. If
    // none had been put back, the default action would end the test program here.
    std::raise(SIGTERM);
    QVERIFY(gOwnHandlerRan);
    // Gives SIGTERM its default action again, so that the test program can be ended from outside
    // as usual.
    std::signal(SIGTERM, SIG_DFL);
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::ShellServicesTest)
#include "ShellServicesTest.moc"
