// The wizard frame: the order of its page messages, Back, Next, Finish and Cancel, the buttons or
// soft keys each kind of device gets, and where pages, buttons and the title strip go.

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "CommandIds.h"
#include "DialogUnits.h"
#include "EditMenu.h"
#include "SoftKeyBar.h"
#include "UiTestMain.h"
#include "WizardDriver.h"
#include "WizardFrame.h"
#include "WizardPage.h"

// Runs a WizardFrame filled with pages that log their show and leave messages, and compares that
// log, the current page, the buttons and the painted pixels with what each step should give. Frame
// holds the log, the pages and the WizardFrame together, and a test redirects a page by setting
// its `next` or `prev`. Tests about how the wizard ends go through Frame::Run, which works the
// wizard from inside its modal loop. The others call GoToPage themselves, showing the frame first
// where visibility, focus or painting counts.
Q_DECLARE_METATYPE(tw::Platform)

namespace tw {

namespace {

constexpr Platform kPocketPc{PlatformKind::Version3Device, false};
constexpr Platform kSmartphone{PlatformKind::Version4Smartphone, true};

// A page that logs the messages it gets as "show 1", "leave 1"; it leads where it is told, or to
// its neighbours.
class LoggingPage : public WizardPage {
public:
  // The log is shared by all pages of one Frame and kept by reference, so it has to outlive them.
  // The edit box belongs to the page as its Qt child.
  LoggingPage(int index, std::vector<QString>& log) : index_(index), log_(log) {
    edit = new QLineEdit(this);
  }

  void PageShow() override { log_.push_back(QStringLiteral("show %1").arg(index_)); }
  void PageLeave() override { log_.push_back(QStringLiteral("leave %1").arg(index_)); }
  int QueryPrev(int current) const override {
    return prev ? *prev : WizardPage::QueryPrev(current);
  }
  int QueryNext(int current) const override {
    return next ? *next : WizardPage::QueryNext(current);
  }

  // Empty means the answer of WizardPage itself. A plain int could not say that, since -1 is
  // already an answer: no page that way.
  std::optional<int> prev;
  std::optional<int> next;
  QLineEdit* edit;

private:
  const int index_;
  std::vector<QString>& log_;
};

// The order of the members matters: the log comes first and so is destroyed last, after the frame
// whose pages hold a reference to it.
struct Frame {
  std::vector<QString> log;
  std::vector<LoggingPage*> pages;
  WizardFrame frame;

  // Needs at least one page, because the last one is given its `next` unconditionally.
  explicit Frame(Platform platform, int pageCount = 3) : frame(platform) {
    frame.SetTitle(QStringLiteral("Add Channel"));
    for (int index = 0; index < pageCount; ++index) {
      auto page = std::make_unique<LoggingPage>(index, log);
      // The plain pointer has to be taken before the move, which leaves `page` null.
      pages.push_back(page.get());
      frame.AddPage(std::move(page));
    }
    // The frame's default answer leads on even from its last page; a wizard's last page says so.
    pages.back()->next = -1;
    frame.resize(240, 320);
  }

  // Runs the frame modally through `steps`; the result of Run.
  bool Run(const std::function<void(WizardFrame&)>& steps) {
    // Stays false until Run returns. A check that fails inside `steps` only leaves that function;
    // WhenModal then rejects the dialog if it is still visible, so the test goes on instead of
    // hanging.
    bool result = false;
    test::WhenModal<WizardFrame>(steps, [&] { result = frame.Run(); });
    return result;
  }

  // Takes only direct children of the frame, so a button inside a page or the soft key bar is not
  // mistaken for one of the row. Hidden buttons are found too, which the visibility checks rely
  // on; null when no text matches.
  QPushButton* Button(const QString& text) {
    for (QPushButton* button : frame.findChildren<QPushButton*>()) {
      if (button->text() == text && button->parent() == &frame) return button;
    }
    return nullptr;
  }
};

// Both labels in one string, such as "Next|Cancel"; empty for a frame without soft keys.
QString Keys(const WizardFrame& frame) {
  const SoftKeyBar* bar = frame.SoftKeys();
  return bar ? bar->LeftText() + "|" + bar->RightText() : QString();
}

}  // namespace

class WizardFrameTest : public QObject {
  Q_OBJECT

private slots:
  void nextAndBackSendLeaveAndShowEveryTimeAPageBecomesCurrent() {
    Frame wizard(kDesktopPlatform);
    const bool finished = wizard.Run([&](WizardFrame& frame) {
      QVERIFY(test::PressSoftKey(frame, "Next"));
      QCOMPARE(frame.CurrentPage(), 1);
      frame.RunCommand(kWizardBack);
      QCOMPARE(frame.CurrentPage(), 0);
      QVERIFY(test::PressSoftKey(frame, "Next"));
      QVERIFY(test::PressSoftKey(frame, "Next"));
      QCOMPARE(frame.CurrentPage(), 2);
      QVERIFY(test::PressSoftKey(frame, "Finish"));
    });
    QVERIFY(finished);
    // Each move gives a leave and then a show: Back from page 1 adds "leave 1", "show 0". Finish
    // adds only "leave 2", as no page follows.
    QCOMPARE(wizard.log,
             std::vector<QString>({"show 0", "leave 0", "show 1", "leave 1", "show 0", "leave 0",
                                   "show 1", "leave 1", "show 2", "leave 2"}));
  }

  void cancelEndsWithoutLeavingThePage() {
    Frame wizard(kDesktopPlatform);
    const bool finished = wizard.Run([&](WizardFrame& frame) {
      QVERIFY(test::PressSoftKey(frame, "Next"));
      QVERIFY(test::PressSoftKey(frame, "Cancel"));
    });
    QVERIFY(!finished);
    // "leave 0" comes from the Next before; Cancel itself adds no "leave 1".
    QCOMPARE(wizard.log, std::vector<QString>({"show 0", "leave 0", "show 1"}));
  }

  void escapeCancelsAndEnterGoesOnOutsideASmartphone() {
    Frame wizard(kPocketPc, 2);
    QVERIFY(!wizard.Run([&](WizardFrame& frame) {
      QTest::keyClick(wizard.pages[0]->edit, Qt::Key_Return);
      QCOMPARE(frame.CurrentPage(), 1);
      QTest::keyClick(wizard.pages[1]->edit, Qt::Key_Escape);
    }));
    // With a single page there is nothing to go on to, so Enter finishes and Run gives true.
    Frame finishing(kDesktopPlatform, 1);
    QVERIFY(finishing.Run(
        [&](WizardFrame&) { QTest::keyClick(finishing.pages[0]->edit, Qt::Key_Return); }));
  }

  void aSmartphoneBackKeyDeletesACharacterAndNeverLeaves() {
    Frame wizard(kSmartphone, 2);
    QVERIFY(wizard.Run([&](WizardFrame& frame) {
      QLineEdit& edit = *wizard.pages[0]->edit;
      edit.setFocus();
      QTest::keyClicks(&edit, "feedx");
      // Escape stands for the Back key here. It takes the "x" off "feedx", and the frame must
      // still be visible, where a Pocket PC would have cancelled.
      QTest::keyClick(&edit, Qt::Key_Escape);
      QCOMPARE(edit.text(), QStringLiteral("feed"));
      QVERIFY(frame.isVisible());
      QVERIFY(test::PressSoftKey(frame, "Next"));
      QVERIFY(test::PressSoftKey(frame, "Finish"));
    }));
  }

  void answersOutsideThePagesAreIgnored() {
    Frame wizard(kPocketPc);
    // With three pages the valid indexes are 0 to 2, so 7 and -5 both miss. The log must stay at
    // "show 0": a refused move may not send a leave either.
    wizard.pages[0]->next = 7;
    wizard.pages[0]->prev = -5;
    wizard.frame.GoToPage(0);
    wizard.frame.RunCommand(kWizardNext);
    wizard.frame.RunCommand(kWizardBack);
    QCOMPARE(wizard.frame.CurrentPage(), 0);
    QCOMPARE(wizard.log, std::vector<QString>({"show 0"}));
  }

  void softKeysOfferNextOrFinishAndCancel() {
    Frame wizard(kSmartphone);
    // Page 2 exists, yet page 1 offers Finish: the page's answer decides, not its place in the
    // order.
    wizard.pages[1]->next = -1;
    // Without this the check below would prove nothing, since children of a hidden window are
    // never visible. The four buttons must exist all the same, as Button would otherwise return
    // null.
    wizard.frame.show();
    wizard.frame.GoToPage(0);
    QCOMPARE(Keys(wizard.frame), QStringLiteral("Next|Cancel"));
    wizard.frame.GoToPage(1);
    QCOMPARE(Keys(wizard.frame), QStringLiteral("Finish|Cancel"));
    for (const QString text : {"Cancel", "< Back", "Next >", "Finish"}) {
      QVERIFY(!wizard.Button(text)->isVisible());
    }
  }

  void aPocketPcShowsFinishOnAPageWithoutNextEvenBeforeTheLast() {
    Frame wizard(kPocketPc);
    wizard.pages[1]->next = -1;
    wizard.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard.frame));
    wizard.frame.GoToPage(0);
    QVERIFY(!wizard.frame.SoftKeys());
    QVERIFY(!wizard.Button("< Back")->isEnabled());
    QVERIFY(wizard.Button("Next >")->isVisible());
    QVERIFY(!wizard.Button("Finish")->isVisible());
    // focusWidget of the frame names the child that has the focus within this window, whether or
    // not the window is the active one.
    QCOMPARE(wizard.frame.focusWidget(), wizard.Button("Next >"));

    QTest::mouseClick(wizard.Button("Next >"), Qt::LeftButton);
    QCOMPARE(wizard.frame.CurrentPage(), 1);
    QVERIFY(wizard.Button("< Back")->isEnabled());
    QVERIFY(!wizard.Button("Next >")->isVisible());
    QVERIFY(wizard.Button("Finish")->isVisible());
    QVERIFY(wizard.Button("Finish")->isEnabled());
    QCOMPARE(wizard.frame.focusWidget(), wizard.Button("Finish"));
    QTest::mouseClick(wizard.Button("< Back"), Qt::LeftButton);
    QCOMPARE(wizard.frame.CurrentPage(), 0);
  }

  // The current page fills the frame between the title strip and the buttons (a Smartphone has
  // neither); the others are empty. The buttons form one centred row in their strip.
  void layoutOfPagesAndButtons_data() {
    // The Platform column depends on the metatype declaration at the top, and the column names
    // must match those fetched in the test.
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<QSize>("size");
    QTest::newRow("Pocket PC 240x320") << kPocketPc << QSize(240, 320);
    QTest::newRow("Pocket PC 480x640") << kPocketPc << QSize(480, 640);
    QTest::newRow("desktop") << kDesktopPlatform << QSize(240, 320);
    QTest::newRow("Smartphone") << kSmartphone << QSize(240, 320);
  }

  void layoutOfPagesAndButtons() {
    QFETCH(Platform, platform);
    QFETCH(QSize, size);
    Frame wizard(platform);
    wizard.frame.resize(size);
    wizard.frame.show();
    wizard.frame.GoToPage(1);
    const DialogUnits units(wizard.frame.font());
    const int header = platform.IsSmartphone ? 0 : units.ScaledPixels(25);
    const int strip = platform.IsSmartphone ? 0 : units.ScaledPixels(42);
    const int bar = wizard.frame.SoftKeys() ? wizard.frame.SoftKeys()->height() : 0;
    const int bottom = size.height() - bar;
    // One row stays free on each side of the page. If the header were 25 pixels and the strip 42
    // in a height of 320, the page would cover rows 26 to 276, leaving rows 25 and 277 free and
    // the strip starting at 278.
    const QRect page = platform.IsSmartphone
                           ? QRect(0, 0, size.width(), bottom)
                           : QRect(0, header + 1, size.width(), bottom - strip - 1 - (header + 1));
    QCOMPARE(wizard.pages[1]->geometry(), page);
    QCOMPARE(wizard.pages[0]->geometry(), QRect(0, 0, 0, 0));
    QVERIFY(!wizard.pages[0]->isVisible());
    if (platform.IsSmartphone) return;

    const QRect cancel = wizard.Button("Cancel")->geometry();
    const QRect back = wizard.Button("< Back")->geometry();
    const QRect next = wizard.Button("Next >")->geometry();
    // Compares distances, not positions, because the row as a whole is moved to the centre: only
    // sizes and offsets between buttons follow from the dialog units.
    QCOMPARE(cancel.size(), QSize(units.X(44) - units.X(12), units.Y(150) - units.Y(136)));
    QCOMPARE(back.left() - cancel.left(), units.X(56) - units.X(12));
    QCOMPARE(next.left() - cancel.left(), units.X(92) - units.X(12));
    QCOMPARE(wizard.Button("Finish")->geometry().left(), next.left());
    // QRect::right() is the last column inside the rectangle, hence the 1. A row 160 wide in a
    // frame of 240 would start at 40.
    const int rowWidth = next.right() + 1 - cancel.left();
    QCOMPARE(cancel.left(), (size.width() - rowWidth) / 2);
    QCOMPARE(cancel.top(), size.height() - strip + (strip - cancel.height()) / 2);
    QCOMPARE(back.top(), cancel.top());
  }

  void theTitleIsPaintedInTheStripExceptOnASmartphone() {
    for (const Platform platform : {kPocketPc, kSmartphone}) {
      Frame wizard(platform);
      wizard.frame.show();
      wizard.frame.GoToPage(0);
      const QImage image = wizard.frame.grab().toImage();
      const int header = DialogUnits(wizard.frame.font()).ScaledPixels(25);
      int titlePixels = 0;
      for (int y = 0; y < header; ++y) {
        for (int x = 0; x < image.width(); ++x) {
          // Only pixels of exactly this colour count, so smoothed edges of letters are left out; a
          // single one is enough to show that a title was painted.
          if (image.pixelColor(x, y) == QColor(0, 0, 156)) ++titlePixels;
        }
      }
      QCOMPARE(titlePixels > 0, !platform.IsSmartphone);
      if (!platform.IsSmartphone) {
        // The row right under the strip holds a black line; it is the one that the layout keeps
        // clear by starting the page at header + 1.
        QCOMPARE(image.pixelColor(image.width() / 2, header), QColor(Qt::black));
      }
      QCOMPARE(wizard.frame.windowTitle(), QStringLiteral("Add Channel"));
    }
  }

  void everyEditBoxOfThePagesGetsTheEditMenu() {
    Frame wizard(kDesktopPlatform, 2);
    QVERIFY(wizard.Run([&](WizardFrame& frame) {
      for (LoggingPage* page : wizard.pages) QVERIFY(page->edit->findChild<EditMenu*>());
      // Finishes straight from page 0, so the command does not depend on the last page being
      // reached.
      frame.RunCommand(kWizardFinish);
    }));
  }
};

}  // namespace tw

// The .moc file has to be included below because a class with Q_OBJECT is defined in this source
// file.
TW_QTEST_MAIN(tw::WizardFrameTest)
#include "WizardFrameTest.moc"
