// A new user's first start, end to end through the main window's commands: the welcome screen,
// Continue, the wizard's catalog, the category screen with the chosen channels, more channels
// with New, and the channels file that quitting leaves behind.

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <memory>

#include "AppObjects.h"
#include "Category.h"
#include "ChannelStore.h"
#include "ChannelsFile.h"
#include "CommandIds.h"
#include "MainWindow.h"
#include "PasswordProtector.h"
#include "ShellFakes.h"
#include "TempDir.h"
#include "UiTestMain.h"
#include "WizardDriver.h"
#include "WizardPage.h"
#include "XmlDocument.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

// Gives -1 when the screen has no list, so that a missing list can't pass for an empty one in the
// comparisons.
int ListedRows(const MainWindow& window) {
  const auto* list = window.ScreenWindow(ScreenId::Category)->findChild<QAbstractItemView*>();
  return list ? list->model()->rowCount() : -1;
}

// The addresses of the channels file, category by category: "News: url, url; ...".
QString ChannelsInFile(const fs::path& path) {
  XmlDocument document;
  // The file is read into a store and a list made here, so the result shows what is on disk and
  // not what the running objects still hold.
  ChannelStore store;
  PasswordProtector passwords{fs::path()};
  CategoryList read;
  // A file that can't be loaded or read gives an empty string, which fails the caller's
  // `startsWith` check.
  if (!document.LoadFile(path) || !ReadChannelsFile(document, read, store, passwords)) return {};
  QStringList categories;
  for (const auto& category : read) {
    QStringList urls;
    for (const auto& channel : category->Channels()) {
      // A channel without an address still adds an empty entry, so it stays visible in the joined
      // text.
      urls.append(QString::fromStdU16String(channel->xmlUrl.value_or(u"")));
    }
    categories.append(QString::fromStdU16String(category->Name().value_or(u"")) + ": " +
                      urls.join(", "));
  }
  return categories.join("; ");
}

}  // namespace

class FirstStartTest : public QObject {
  Q_OBJECT

private slots:
  void welcomeContinueWizardCatalogFinishCategoryScreenQuitChannelsFile() {
    test::TempDir documents;
    test::RecordingMessageBoxes messages;
    test::RecordingUrlOpener links;
    // The documents folder is empty at this point, which is what makes this a first start and
    // brings up the welcome screen.
    AppObjects objects(std::make_unique<test::FolderVolumes>(documents.Path()));
    auto window = std::make_unique<MainWindow>(objects, kDesktopPlatform, messages, links);
    window->resize(240, 320);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->CurrentScreen(), ScreenId::Welcome);

    QStringList chosen;
    // The first function drives the wizard while it is open; the second runs the command that
    // opens it.
    test::WhenModal<WizardFrame>(
        [&](WizardFrame& frame) {
          QCOMPARE(frame.geometry(), window->geometry());
          // Key 1 leads to page 1, the catalog; key 2 in the second run leads to page 2, where an
          // address is typed. The page is waited for, as the change need not be immediate.
          QTest::keyClick(frame.Page(0)->findChild<QListWidget*>(), Qt::Key_1);
          QTRY_COMPARE(frame.CurrentPage(), 1);
          QTreeWidget& tree = *frame.Page(1)->findChild<QTreeWidget*>();
          QTreeWidgetItem& health = *test::FindNode(tree, "Health");
          // The names are gathered while the wizard is open, because the tree belongs to it.
          // Counting them here also keeps the test independent of the catalog's length.
          for (int at = 0; at < health.childCount(); ++at) chosen.append(health.child(at)->text(0));
          test::ClickCheckBox(tree, health);
          QVERIFY(test::PressSoftKey(frame, "Finish"));
        },
        [&] { QVERIFY(window->RunCommand(kCommandContinue)); });
    // With an empty category the row counts below would compare 0 with 0 and prove little.
    QVERIFY(!chosen.isEmpty());
    QCOMPARE(window->CurrentScreen(), ScreenId::Category);
    QVERIFY(objects.StoreOpen());
    QCOMPARE(ListedRows(*window), chosen.size());

    test::WhenModal<WizardFrame>(
        [&](WizardFrame& frame) {
          QTest::keyClick(frame.Page(0)->findChild<QListWidget*>(), Qt::Key_2);
          QTRY_COMPARE(frame.CurrentPage(), 2);
          QTest::keyClicks(frame.Page(2)->findChildren<QLineEdit*>().at(0),
                           "https://harbour.example/tides.xml");
          QVERIFY(test::PressSoftKey(frame, "Finish"));
        },
        [&] { QVERIFY(window->RunCommand(kCommandNew)); });
    QCOMPARE(ListedRows(*window), chosen.size() + 1);

    QVERIFY(window->RunCommand(kCommandQuit));
    // The window is destroyed before the file is read, so the check sees what a completed quit
    // leaves.
    window.reset();
    const QString saved = ChannelsInFile(documents / "TWChannelsData/TWChannels.opml");
    QVERIFY2(saved.startsWith("Health: "), qPrintable(saved));
    QCOMPARE(saved.count("https://"), chosen.size() + 1);
    // The comma before the address shows that the new channel joined the existing category: as the
    // first channel of another one it would follow a colon.
    QVERIFY2(saved.endsWith(", https://harbour.example/tides.xml"), qPrintable(saved));
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::FirstStartTest)
#include "FirstStartTest.moc"
