// Renders every page of the add-channel wizard as each kind of device shows it, at the two phone
// sizes, into the build folder (screenshots/), for a person to look at. The checks only make sure
// that each picture shows the frame at the size of the window it covers, except for the desktop's
// button row, which is checked where it stands and what it shows.

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "AddChannelWizard.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "PasswordProtector.h"
#include "Platform.h"
#include "ShellFakes.h"
#include "StorageLayout.h"
#include "TempDir.h"
#include "UiTestMain.h"
#include "WizardDriver.h"
#include "WizardPage.h"

// Runs the real AddChannelWizard over a temporary folder and an otherwise empty store, walks it
// through its pages from inside the modal loop and saves pictures of what it shows. The owner
// window sets the size, and the pictures are named after device, page and size. The choice on page
// 0 decides where Next leads: page 1 is the tree, page 2 the address and page 3 the list of files.
// A second test takes the desktop's address page and measures its button row, both as geometry and
// as dark pixels.
Q_DECLARE_METATYPE(tw::Platform)

namespace tw {

namespace {

namespace fs = std::filesystem;

// A failed QVERIFY returns from this function only: the test is marked as failed, but the caller
// goes on to its next picture.
void Save(const QImage& image, const QString& name) {
  QDir folder(QStringLiteral(TW_SCREENSHOT_DIR));
  // Creates the folder itself, with its parents, when it is not there yet; saving would fail
  // without it.
  folder.mkpath(QStringLiteral("."));
  QVERIFY(image.save(folder.filePath(name + ".png")));
}

// The frame, with the popup that is open drawn where it opened.
QImage Render(WizardFrame& frame) {
  // A popup is a window of its own and missing from the frame's grab, so it is painted in
  // afterwards. Its global position is mapped into the frame, and whatever reaches beyond the
  // frame is cut off.
  QImage image = frame.grab().toImage();
  if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    QPainter painter(&image);
    painter.drawImage(frame.mapFromGlobal(popup->pos()), popup->grab().toImage());
  }
  return image;
}

}  // namespace

class WizardScreenshotTest : public QObject {
  Q_OBJECT

private slots:
  void renderEveryPage_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("device");
    QTest::addColumn<Platform>("platform");
    // Two sizes for three devices give six rows. The values are streamed by position, so they must
    // keep the order of the columns.
    for (const QSize size : {QSize(240, 320), QSize(480, 640)}) {
      const QByteArray suffix =
          QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
      QTest::newRow("desktop " + suffix) << size << "desktop" << kDesktopPlatform;
      QTest::newRow("Pocket PC " + suffix)
          << size << "pocketpc" << Platform{PlatformKind::Version3Device, false};
      QTest::newRow("Smartphone " + suffix)
          << size << "smartphone" << Platform{PlatformKind::Version4Smartphone, true};
    }
  }

  void renderEveryPage() {
    QFETCH(QSize, size);
    QFETCH(QString, device);
    QFETCH(Platform, platform);
    const auto shot = [&](WizardFrame& frame, const QString& page) {
      // The frame is never resized here; it has to take its size from the owner window.
      QCOMPARE(frame.size(), size);
      // The two texts fill %1 and %2 in one call and the numbers follow, giving names such as
      // "wizard-pocketpc-3-address-240x320".
      Save(Render(frame), QStringLiteral("wizard-%1-%2-%3x%4")
                              .arg(device, page)
                              .arg(size.width())
                              .arg(size.height()));
    };

    test::TempDir home;
    const fs::path documents = home / "Documents";
    fs::create_directories(documents);
    fs::copy_file(test::DataFile("dialogs/export_from_another_reader.opml"),
                  documents / "Subscriptions.opml");
    fs::copy_file(test::DataFile("dialogs/not_xml.opml"), documents / "notes.opml");
    test::FolderVolumes volumes(documents);
    ChannelStore store;
    store.nextID = 12;
    StorageLayout layout(volumes, store.Options());
    PasswordProtector passwords(home / "keys");
    QWidget owner;
    // The owner is not shown; it only lends the wizard its size.
    owner.resize(size);

    // No step finishes the wizard. WhenModal rejects it after the last picture, which lets Run
    // return while the locals captured by reference are still alive.
    test::WhenModal<WizardFrame>(
        [&](WizardFrame& frame) {
          shot(frame, "1-method");
          frame.RunCommand(kWizardNext);
          QTreeWidget& tree = *frame.Page(1)->findChild<QTreeWidget*>();
          QTreeWidgetItem& news = *test::FindNode(tree, "News");
          news.setExpanded(true);
          test::ClickCheckBox(tree, *news.child(1));
          // ClickCheckBox has scrolled to the ticked node, so the tree is brought back to its top
          // for the picture.
          tree.scrollToItem(tree.topLevelItem(0));
          shot(frame, "2-catalog");

          frame.GoToPage(0);
          // Row 1 of the methods makes Next lead to page 2, and row 2 below to page 3; the first
          // pass kept the row selected at the start and came to page 1.
          frame.Page(0)->findChild<QListWidget*>()->setCurrentRow(1);
          frame.RunCommand(kWizardNext);
          QLineEdit& address = *frame.Page(2)->findChild<QLineEdit*>();
          QTest::keyClicks(&address, "https://harbour.example/tides.xml");
          shot(frame, "3-address");
          address.setSelection(8, 15);
          QTest::mouseClick(&address, Qt::RightButton, Qt::NoModifier, QPoint(20, 6));
          shot(frame, "3-address-menu");
          // An open popup would get in the way of the steps that follow, so it is closed once its
          // picture is taken.
          if (QWidget* popup = QApplication::activePopupWidget()) popup->close();

          frame.GoToPage(0);
          frame.Page(0)->findChild<QListWidget*>()->setCurrentRow(2);
          frame.RunCommand(kWizardNext);
          shot(frame, "4-file");
          frame.Page(3)->findChild<QListWidget*>()->setCurrentRow(1);
          frame.RunCommand(kWizardNext);
          // Looks the node up again from the tree widget, since nodes found before the file was
          // chosen may no longer exist.
          tree.topLevelItem(0)->child(0)->setExpanded(true);
          shot(frame, "2-file-tree");
        },
        [&] { AddChannelWizard(store, layout, passwords, platform).Run(&owner); });
  }

  // wizard-desktop-back-WxH.png: the address page with "< Back", "Next >" or "Finish" and
  // "Cancel" in one row at the bottom, inside the frame and below the page, drawn with their
  // texts; Back leads to the choice of method again.
  void theDesktopWizardHasBack() {
    QFETCH(QSize, size);
    test::TempDir home;
    test::FolderVolumes volumes(home.Path());
    ChannelStore store;
    StorageLayout layout(volumes, store.Options());
    PasswordProtector passwords(home / "keys");
    QWidget owner;
    owner.resize(size);
    test::WhenModal<WizardFrame>(
        [&](WizardFrame& frame) {
          frame.Page(0)->findChild<QListWidget*>()->setCurrentRow(1);
          frame.RunCommand(kWizardNext);
          QCOMPARE(frame.CurrentPage(), 2);
          QVERIFY(!frame.SoftKeys());
          const QImage image = frame.grab().toImage();
          Save(image,
               QStringLiteral("wizard-desktop-back-%1x%2").arg(size.width()).arg(size.height()));
          // Starts as nulls, so a button that is missing or hidden is caught by the check on each
          // entry below.
          QPushButton* row[3] = {};
          for (QPushButton* button : frame.findChildren<QPushButton*>()) {
            if (!button->isVisible()) continue;
            const QString text = button->text();
            // Slots follow the expected order from left to right. Any other visible push button
            // gives -1 and fails, "Next >" included, so this page has to offer Finish.
            const int at = text == "Cancel" ? 0 : text == "< Back" ? 1 : text == "Finish" ? 2 : -1;
            QVERIFY2(at >= 0, qPrintable(text));
            row[at] = button;
          }
          const QRect page = frame.Page(2)->geometry();
          for (QPushButton* button : row) {
            QVERIFY(button);
            const QRect place = button->geometry();
            QVERIFY(frame.rect().contains(place));
            QVERIFY(place.top() > page.bottom());
            QCOMPARE(place.top(), row[0]->geometry().top());
            // Counts dark pixels, grey below 100, inside the button's rectangle. More than 20 of
            // them show that something was drawn there, which geometry alone cannot tell.
            int ink = 0;
            for (int y = place.top(); y <= place.bottom(); ++y) {
              for (int x = place.left(); x <= place.right(); ++x)
                ink += qGray(image.pixel(x, y)) < 100;
            }
            QVERIFY(ink > 20);
          }
          // Strictly less means that neighbours share no column, as right() still belongs to the
          // button.
          QVERIFY(row[0]->geometry().right() < row[1]->geometry().left());
          QVERIFY(row[1]->geometry().right() < row[2]->geometry().left());
          QVERIFY(row[1]->isEnabled());
          QTest::mouseClick(row[1], Qt::LeftButton);
          QCOMPARE(frame.CurrentPage(), 0);
          // The same button is now disabled, as page 0 has nothing before it. The wizard is still
          // open at this point and WhenModal rejects it.
          QVERIFY(!row[1]->isEnabled());
        },
        [&] { AddChannelWizard(store, layout, passwords, kDesktopPlatform).Run(&owner); });
  }

  // Qt Test pairs this with its test by the "_data" ending, so it may stand after it.
  void theDesktopWizardHasBack_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("240x320") << QSize(240, 320);
    QTest::newRow("480x640") << QSize(480, 640);
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::WizardScreenshotTest)
#include "WizardScreenshotTest.moc"
