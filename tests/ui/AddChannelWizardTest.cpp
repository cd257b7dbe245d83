// The add-channel wizard as a user goes through it: the way chosen by a digit or Enter, ticks in
// the catalog tree, a typed address, an OPML file from the documents folder (another reader's and
// one this program wrote), Back and Next, Cancel, and the phone kinds' keys.

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "AddChannelWizard.h"
#include "ChannelStore.h"
#include "ChannelsFile.h"
#include "CommandIds.h"
#include "PasswordProtector.h"
#include "ShellFakes.h"
#include "StorageLayout.h"
#include "TempDir.h"
#include "UiTestMain.h"
#include "WizardDriver.h"
#include "WizardFrame.h"
#include "WizardPage.h"
#include "XmlDocument.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

constexpr Platform kPocketPc{PlatformKind::Version3Device, false};
constexpr Platform kSmartphone{PlatformKind::Version4Smartphone, true};
// The first three digits on the method page match the page they lead to: 1 the tree, 2 the
// address, 3 the files. The numbers are no visiting order, since the way by file goes from page 3
// on to page 1 to pick channels.
constexpr int kMethodPage = 0;
constexpr int kTreePage = 1;
constexpr int kAddressPage = 2;
constexpr int kFilePage = 3;

// A store with its documents folder, and the window the wizard covers.
struct Wizard {
  // The order of these members matters, as C++ initialises them in the order declared: documents
  // needs home, volumes needs documents, layout needs volumes and the store's options, and
  // passwords needs home. Destruction runs the other way, so the temporary folder is removed after
  // everything that was built on it.
  test::TempDir home;
  fs::path documents = home / "Documents";
  test::FolderVolumes volumes{documents};
  ChannelStore store;
  StorageLayout layout{volumes, store.Options()};
  PasswordProtector passwords{home / "keys"};
  QWidget owner;

  Wizard() {
    // The folder has to exist before a test puts a file in it, because fs::copy_file does not
    // create missing parent folders.
    fs::create_directories(documents);
    owner.resize(240, 320);
  }

  // Shows a new wizard over the owner and applies the steps to its frame. The result is what
  // AddChannelWizard::Run gave: the tests expect true after Finish, even when nothing was added,
  // and false after Cancel. The steps therefore have to end with one of the two. The store
  // outlives the wizard, so a test can call this twice and see what the first run left behind.
  bool Run(const std::function<void(WizardFrame&)>& steps, Platform platform = kDesktopPlatform) {
    bool finished = false;
    test::WhenModal<WizardFrame>(steps, [&] {
      AddChannelWizard wizard(store, layout, passwords, platform);
      wizard.SetFileChooser(chooser);
      finished = wizard.Run(&owner);
    });
    return finished;
  }

  // None: the page has no "Browse...".
  FileChooser chooser;

  // Puts a channel straight into the store, without the wizard, in the category of that name or in
  // a new one. The address doubles as the title, which is why Contents() shows addresses for these
  // channels. The caller picks an unused id, since nothing here checks it.
  Channel& Subscribe(const QString& category, const QString& url, std::int32_t id) {
    Category* target = nullptr;
    for (const auto& existing : store.categories) {
      if (existing->HasName(category.toStdU16String())) target = existing.get();
    }
    if (!target) {
      target = store.categories.emplace_back(std::make_unique<Category>(category.toStdU16String()))
                   .get();
    }
    auto channel = std::make_shared<Channel>();
    channel->xmlUrl = url.toStdU16String();
    channel->title = url.toStdU16String();
    channel->ID = id;
    target->AppendChannel(channel);
    // Keeps nextID above every id given here: after the ids 1 and 9 it is at least 10. A smaller
    // id given later does not lower it.
    store.nextID = std::max(store.nextID, id + 1);
    return *channel;
  }

  // The name is what the wizard gets to see, so a test chooses the extension and the place in the
  // sorted list apart from the fixture's own name. copy_file throws when the fixture is missing or
  // the name is already taken.
  void PutDocument(const std::string& name, const std::string& fixture) {
    fs::copy_file(test::DataFile("dialogs/" + fixture), documents / name);
  }
};

QListWidget& MethodList(WizardFrame& frame) {
  return *frame.Page(kMethodPage)->findChild<QListWidget*>();
}

QTreeWidget& Tree(WizardFrame& frame) { return *frame.Page(kTreePage)->findChild<QTreeWidget*>(); }

QLineEdit& AddressBox(WizardFrame& frame) {
  // The two boxes are told apart by position alone: the address is the first line edit of the page
  // and the title the second. Another line edit placed before them would shift both helpers.
  return *frame.Page(kAddressPage)->findChildren<QLineEdit*>().at(0);
}

QLineEdit& TitleBox(WizardFrame& frame) {
  return *frame.Page(kAddressPage)->findChildren<QLineEdit*>().at(1);
}

QListWidget& FileList(WizardFrame& frame) {
  return *frame.Page(kFilePage)->findChild<QListWidget*>();
}

QStringList Children(const QTreeWidgetItem& node) {
  QStringList texts;
  for (int at = 0; at < node.childCount(); ++at) texts.append(node.child(at)->text(0));
  return texts;
}

// "+" for each ticked node below (not including) the node, "." for the others.
QString Ticks(const QTreeWidgetItem& node) {
  QString ticks;
  for (int at = 0; at < node.childCount(); ++at) {
    // A partly checked node would count as "." too. Two children of which the first is ticked give
    // "+.", so a comparison with a run of "+" or "." covers every child at once.
    ticks += node.child(at)->checkState(0) == Qt::Checked ? '+' : '.';
  }
  return ticks;
}

QString Text(const OptionalText& text) {
  return text ? QString::fromStdU16String(*text) : QStringLiteral("<none>");
}

// "category: title, title; category: ..." of the whole store.
QString Contents(const ChannelStore& store) {
  // Order is part of the result: categories and channels appear as the store holds them. One
  // category with one channel gives "Default: Channel #7", and a category without channels would
  // still show its name and colon.
  QStringList categories;
  for (const auto& category : store.categories) {
    QStringList titles;
    for (const auto& channel : category->Channels()) titles.append(Text(channel->title));
    categories.append(Text(category->Name()) + ": " + titles.join(", "));
  }
  return categories.join("; ");
}

// The store's settings besides its channels and their ID counter, one "name=value" each.
QString Settings(const ChannelStore& store) {
  // Each arg() fills the lowest marker still left, so the calls must keep the order of the
  // markers. Enumerations are cast to numbers, which is enough here because two of these strings
  // are compared with each other and not with a written value.
  return QStringLiteral(
             "filter=%1 newChannels=%2 sort=%3/%4 newHeadlines=%5 autoUpdate=%6 "
             "update=%7/%8 updateDate=%9")
      .arg(store.view.categoryFilter)
      .arg(store.view.newChannelsOnly)
      .arg(static_cast<int>(store.view.sortKind))
      .arg(static_cast<int>(store.view.sortDirection))
      .arg(store.view.newHeadlinesOnly)
      .arg(store.autoUpdate)
      .arg(store.updateValue)
      .arg(static_cast<int>(store.updateUnit))
      .arg(QString::fromStdString(store.updateDate.FormatRfc822()));
}

// Every channel has an ID of its own, below nextID.
void VerifyIds(const ChannelStore& store) {
  // A failed QVERIFY returns from this function alone: the test is marked as failed, but its
  // caller goes on.
  std::vector<std::int32_t> ids;
  for (const auto& category : store.categories) {
    for (const auto& channel : category->Channels()) {
      QVERIFY(channel->ID > 0);
      QVERIFY(channel->ID < store.nextID);
      QVERIFY(std::find(ids.begin(), ids.end(), channel->ID) == ids.end());
      ids.push_back(channel->ID);
    }
  }
}

void ChooseMethod(WizardFrame& frame, Qt::Key digit, int page) {
  // The frame must be showing the method page, where the list takes the digit as a choice and
  // moves on without Next. The check after it waits while events run, so a page that turns a
  // little later is still seen.
  QTest::keyClick(&MethodList(frame), digit);
  QTRY_COMPARE(frame.CurrentPage(), page);
}

}  // namespace

// Each slot builds its own Wizard, so no store, folder or id carries over from one test to the
// next. What the user does stands in the function given to Run; what it did to the store is
// checked after Run has returned.
class AddChannelWizardTest : public QObject {
  Q_OBJECT

private slots:
  void aTickedCatalogCategoryAddsAllItsChannels() {
    Wizard wizard;
    QStringList offered;
    QVERIFY(wizard.Run([&](WizardFrame& frame) {
      QCOMPARE(frame.Title(), QStringLiteral("Add Channel"));
      QCOMPARE(MethodList(frame).currentItem()->text(), QStringLiteral("1 Select from list"));
      ChooseMethod(frame, Qt::Key_1, kTreePage);
      QTreeWidget& tree = Tree(frame);
      QCOMPARE(tree.topLevelItemCount(), 1);
      QTreeWidgetItem& root = *tree.topLevelItem(0);
      QCOMPARE(root.text(0), QStringLiteral("All Categories"));
      QVERIFY(root.isExpanded());
      QCOMPARE(Children(root),
               QStringList({"News", "Entertainment", "Podcasts", "Sports", "Business", "Computers",
                            "Health", "Travel", "Science / Technology"}));
      QTreeWidgetItem& sports = *test::FindNode(tree, "Sports");
      QVERIFY(!sports.isExpanded());
      // The channel names are read from the tree instead of being written here, so the catalog's
      // list can change without breaking the test. There must be more than one, or ticking the
      // category would show nothing about reaching all of them.
      offered = Children(sports);
      QVERIFY(offered.size() > 1);

      test::ClickCheckBox(tree, sports);
      QCOMPARE(sports.checkState(0), Qt::Checked);
      QCOMPARE(Ticks(sports), QString(offered.size(), '+'));
      // A tick spreads downwards only: the root stays unticked although one of its categories is
      // ticked, and the neighbouring News gets no tick.
      QCOMPARE(root.checkState(0), Qt::Unchecked);
      QVERIFY(!Ticks(*test::FindNode(tree, "News")).contains('+'));
      QVERIFY(test::PressSoftKey(frame, "Finish"));
    }));
    // The channels must arrive under the catalog's category name and in the order of the tree.
    QCOMPARE(Contents(wizard.store), "Sports: " + offered.join(", "));
    VerifyIds(wizard.store);
  }

  void oneTickedChannelIsAddedAloneUnderItsCategory() {
    Wizard wizard;
    QString chosen;
    QVERIFY(wizard.Run([&](WizardFrame& frame) {
      // Enter goes on with the way selected, the catalog.
      QTest::keyClick(&MethodList(frame), Qt::Key_Return);
      QTRY_COMPARE(frame.CurrentPage(), kTreePage);
      QTreeWidget& tree = Tree(frame);
      QTreeWidgetItem& category = *test::FindNode(tree, "Entertainment");
      // Opens the category so that the row of its channel is on screen before the channel's check
      // box is clicked.
      category.setExpanded(true);
      // Ticking and unticking the category reaches all its channels.
      test::ClickCheckBox(tree, category);
      test::ClickCheckBox(tree, category);
      QCOMPARE(Ticks(category), QString(category.childCount(), '.'));

      // The second child is taken, so that a wizard adding the first channel instead would be
      // noticed.
      QTreeWidgetItem& channel = *category.child(1);
      chosen = channel.text(0);
      test::ClickCheckBox(tree, channel);
      QCOMPARE(channel.checkState(0), Qt::Checked);
      // The category stays unticked when one of its channels is ticked, yet the store must still
      // file the channel under that category's name.
      QCOMPARE(category.checkState(0), Qt::Unchecked);
      QVERIFY(test::PressSoftKey(frame, "Finish"));
    }));
    QCOMPARE(Contents(wizard.store), "Entertainment: " + chosen);
  }

  void subscribedChannelsAreNotOffered() {
    Wizard wizard;
    // The subscription is in a category the catalog does not have, and its address is in capitals.
    // The catalog's entry must be left out all the same: the address decides, whatever its case
    // and wherever the channel is filed.
    wizard.Subscribe("Mine", "HTTPS://FEEDS.BBCI.CO.UK/NEWS/RSS.XML", 4);
    QVERIFY(!wizard.Run([&](WizardFrame& frame) {
      ChooseMethod(frame, Qt::Key_1, kTreePage);
      const QStringList news = Children(*test::FindNode(Tree(frame), "News"));
      // An empty list would pass the next check as well, so the category must have other channels
      // left. The Entertainment feed below shows that a different channel of the same publisher is
      // still offered.
      QVERIFY(!news.isEmpty());
      QVERIFY(!news.contains("BBC News - Top Stories"));
      QVERIFY(Children(*test::FindNode(Tree(frame), "Entertainment"))
                  .contains("BBC News - Entertainment and Arts"));
      QVERIFY(test::PressSoftKey(frame, "Cancel"));
    }));
  }

  void aTypedAddressIsAddedWithTheOfferedTitle() {
    Wizard wizard;
    // The counter shows up twice: in the offered title, "Channel #7", and as the ID of the channel
    // once it is added. With no category to choose on this page, the channel goes to "Default".
    wizard.store.nextID = 7;
    QVERIFY(wizard.Run([&](WizardFrame& frame) {
      ChooseMethod(frame, Qt::Key_2, kAddressPage);
      QCOMPARE(AddressBox(frame).text(), QString());
      QCOMPARE(TitleBox(frame).text(), QStringLiteral("Channel #7"));
      // The cursor starts in the address box, so a user can type the address at once and keep the
      // offered title.
      QCOMPARE(QApplication::focusWidget(), &AddressBox(frame));
      QTest::keyClicks(&AddressBox(frame), "https://harbour.example/feed.xml");
      QVERIFY(test::PressSoftKey(frame, "Finish"));
    }));
    QCOMPARE(Contents(wizard.store), QStringLiteral("Default: Channel #7"));
    const Channel& added = *wizard.store.categories.front()->ChannelAt(0);
    QCOMPARE(Text(added.xmlUrl), QStringLiteral("https://harbour.example/feed.xml"));
    QCOMPARE(added.ID, 7);
  }

  // The address gets the scheme it lacks, so that the feed already there is recognised; an
  // emptied title box leaves the placeholder.
  void anAddressWithoutSchemeIsTheFeedAlreadyThere() {
    Wizard wizard;
    wizard.Subscribe("Default", "HTTP://Tides.Example/rss", 1);
    wizard.store.nextID = 2;
    // Runs a whole wizard with one address and an emptied title box. It is used twice on the same
    // store, so the second run meets whatever the first one changed.
    const auto typeAddress = [&wizard](const char* address) {
      return wizard.Run([&](WizardFrame& frame) {
        ChooseMethod(frame, Qt::Key_2, kAddressPage);
        TitleBox(frame).clear();
        QTest::keyClicks(&AddressBox(frame), address);
        QVERIFY(test::PressSoftKey(frame, "Finish"));
      });
    };
    QVERIFY(typeAddress("tides.example/rss"));
    QCOMPARE(wizard.store.categories.front()->ChannelCount(), std::size_t{1});
    // The spaces around the address have to go before the scheme is added. The title "Channel #2"
    // also shows that the run before used up no ID, as the counter was set to 2.
    QVERIFY(typeAddress(" harbour.example/feed.xml "));
    const Channel& added = *wizard.store.categories.front()->ChannelAt(1);
    QCOMPARE(Text(added.xmlUrl), QStringLiteral("http://harbour.example/feed.xml"));
    QCOMPARE(Text(added.title), QStringLiteral("Channel #2"));
  }

  void backAndNextKeepATypedTitle() {
    Wizard wizard;
    QVERIFY(wizard.Run(
        [&](WizardFrame& frame) {
          ChooseMethod(frame, Qt::Key_2, kAddressPage);
          QLineEdit& title = TitleBox(frame);
          // Selecting the offered title first makes the typing replace it; otherwise the words
          // would be mixed with the placeholder.
          title.selectAll();
          QTest::keyClicks(&title, "Harbour news");
          QTest::keyClicks(&AddressBox(frame), "tides.example/rss");
          QVERIFY(test::Press(frame, "< Back"));
          QCOMPARE(frame.CurrentPage(), kMethodPage);
          // Row 1 is the second way, the typed address: coming back must not reset the choice to
          // the first row, or Next would lead to the catalog.
          QCOMPARE(MethodList(frame).currentRow(), 1);
          QVERIFY(test::Press(frame, "Next >"));
          QCOMPARE(frame.CurrentPage(), kAddressPage);
          QCOMPARE(TitleBox(frame).text(), QStringLiteral("Harbour news"));
          QCOMPARE(AddressBox(frame).text(), QStringLiteral("tides.example/rss"));
          QVERIFY(test::Press(frame, "Finish"));
        },
        kPocketPc));
    QCOMPARE(Contents(wizard.store), QStringLiteral("Default: Harbour news"));
  }

  void cancelAddsNothing() {
    Wizard wizard;
    wizard.store.nextID = 3;
    QVERIFY(!wizard.Run([&](WizardFrame& frame) {
      ChooseMethod(frame, Qt::Key_1, kTreePage);
      // Ticks the root and so the whole catalog, which gives Cancel something to throw away. The
      // unchanged counter afterwards shows that no ID was taken for the ticked channels.
      test::ClickCheckBox(Tree(frame), *Tree(frame).topLevelItem(0));
      QVERIFY(test::PressSoftKey(frame, "Cancel"));
    }));
    QVERIFY(wizard.store.categories.empty());
    QCOMPARE(wizard.store.nextID, 3);
  }

  void anotherReadersFileJoinsTheCategoriesOfTheSameName() {
    Wizard wizard;
    wizard.Subscribe("news", "https://GAZETTE.example/rss.xml", 1);
    wizard.Subscribe("Elsewhere", "https://reef.example/atom.xml", 2);
    // The two names are put in out of order and differ in the case of their extension. The page
    // must list both, sorted, and leave out feeds.txt.
    wizard.PutDocument("b-feeds.opml", "export_from_another_reader.opml");
    wizard.PutDocument("A-notes.OPML", "not_xml.opml");
    test::WriteFileBytes(wizard.documents / "feeds.txt", "not offered");
    QVERIFY(wizard.Run([&](WizardFrame& frame) {
      ChooseMethod(frame, Qt::Key_3, kFilePage);
      QListWidget& files = FileList(frame);
      QCOMPARE(files.count(), 2);
      QCOMPARE(files.item(0)->text(), QStringLiteral("A-notes.OPML"));
      QCOMPARE(files.item(1)->text(), QStringLiteral("b-feeds.opml"));
      QCOMPARE(files.currentRow(), 0);
      // The second tool button of the page moves the selection down, here from row 0 to row 1, so
      // that Next reads the file that holds channels.
      QTest::mouseClick(frame.Page(kFilePage)->findChildren<QToolButton*>().at(1), Qt::LeftButton);
      QCOMPARE(files.currentRow(), 1);
      QVERIFY(test::PressSoftKey(frame, "Next"));
      QCOMPARE(frame.CurrentPage(), kTreePage);

      QTreeWidget& tree = Tree(frame);
      QCOMPARE(Children(*tree.topLevelItem(0)), QStringList({"News", "Science"}));
      QCOMPARE(Children(*test::FindNode(tree, "News")), QStringList({"Tide Tables Daily"}));
      // A category whose channels are all subscribed is still listed, with nothing to tick.
      QCOMPARE(test::FindNode(tree, "Science")->childCount(), 0);
      // Ticking the root reaches both categories, but Science has nothing left to add and must not
      // appear in the store as an empty category. The new channel joins the existing "news", which
      // keeps its own spelling and place.
      test::ClickCheckBox(tree, *tree.topLevelItem(0));
      QVERIFY(test::PressSoftKey(frame, "Finish"));
    }));
    QCOMPARE(Contents(wizard.store),
             QStringLiteral("news: https://GAZETTE.example/rss.xml, Tide Tables Daily; "
                            "Elsewhere: https://reef.example/atom.xml"));
    VerifyIds(wizard.store);
  }

  // "Browse..." ends the list and asks for a file anywhere, of any name; nothing chosen leaves the
  // list as it was, a file chosen joins it, selected, and is the one read.
  void browseTakesAFileFromAnywhere() {
    Wizard wizard;
    wizard.PutDocument("b-feeds.opml", "export_from_another_reader.opml");
    // The extension is .xml, which the list of the documents folder would not offer; a file chosen
    // by hand is taken whatever it is called.
    const fs::path elsewhere = wizard.home / "Downloads/subscriptions.xml";
    fs::create_directories(elsewhere.parent_path());
    fs::copy_file(test::DataFile("dialogs/export_from_another_reader.opml"), elsewhere);
    // The chooser below captures this by reference, so one chooser can first answer that nothing
    // was chosen and later give the file.
    std::optional<fs::path> answer;
    int asked = 0;
    wizard.chooser = [&](QWidget*) {
      ++asked;
      return answer;
    };
    QVERIFY(wizard.Run([&](WizardFrame& frame) {
      ChooseMethod(frame, Qt::Key_3, kFilePage);
      QListWidget& files = FileList(frame);
      QCOMPARE(files.count(), 2);
      QCOMPARE(files.item(1)->text(), QStringLiteral("Browse..."));
      // Looks up the last row at each click, because a file that joins the list moves the rows.
      const auto browse = [&files] {
        QListWidgetItem* last = files.item(files.count() - 1);
        QTest::mouseClick(files.viewport(), Qt::LeftButton, {},
                          files.visualItemRect(last).center());
      };
      browse();
      // The counter proves that the click reached the chooser; an unchanged list alone would look
      // the same if the click had missed.
      QCOMPARE(asked, 1);
      QCOMPARE(files.count(), 2);

      answer = elsewhere;
      browse();
      QCOMPARE(asked, 2);
      QCOMPARE(files.count(), 3);
      // A file from elsewhere is listed by its whole path, not by its name as those in the
      // documents folder are.
      QCOMPARE(files.currentItem()->text(), QString::fromStdString(elsewhere.string()));
      QVERIFY(test::PressSoftKey(frame, "Next"));
      QCOMPARE(frame.CurrentPage(), kTreePage);
      QCOMPARE(Children(*Tree(frame).topLevelItem(0)), QStringList({"News", "Science"}));
      test::ClickCheckBox(Tree(frame), *Tree(frame).topLevelItem(0));
      QVERIFY(test::PressSoftKey(frame, "Finish"));
    }));
    QVERIFY(!wizard.store.categories.empty());
  }

  void withoutAChooserThereIsNoBrowse() {
    Wizard wizard;
    wizard.PutDocument("b-feeds.opml", "export_from_another_reader.opml");
    QVERIFY(!wizard.Run([&](WizardFrame& frame) {
      ChooseMethod(frame, Qt::Key_3, kFilePage);
      // The count is 1 for the one file: "Browse..." would have made it 2, as in the test before.
      QCOMPARE(FileList(frame).count(), 1);
      frame.RunCommand(kWizardCancel);
    }));
  }

  void aFileInAnotherEncodingIsReadAsItDeclares() {
    Wizard wizard;
    fs::copy_file(test::DataFile("opml/iso_8859_1_export.opml"), wizard.documents / "fr.opml");
    QVERIFY(wizard.Run([&](WizardFrame& frame) {
      ChooseMethod(frame, Qt::Key_3, kFilePage);
      QVERIFY(test::PressSoftKey(frame, "Next"));
      QTreeWidget& tree = Tree(frame);
      // In ISO-8859-1 the accented letter is the single byte E9, which is not valid UTF-8 before
      // an "s". The name comes out right only if the file is read in the encoding it declares.
      QCOMPARE(Children(*tree.topLevelItem(0)), QStringList({"Actualités"}));
      test::ClickCheckBox(tree, *tree.topLevelItem(0));
      QVERIFY(test::PressSoftKey(frame, "Finish"));
    }));
    QCOMPARE(Contents(wizard.store), QStringLiteral("Actualités: Le Monde en Français"));
  }

  void aFileThatIsNoOpmlLeavesTheTreeEmptyAndBackLeadsToTheFiles() {
    Wizard wizard;
    wizard.PutDocument("notes.opml", "not_xml.opml");
    QVERIFY(wizard.Run([&](WizardFrame& frame) {
      ChooseMethod(frame, Qt::Key_3, kFilePage);
      QVERIFY(test::PressSoftKey(frame, "Next"));
      QCOMPARE(frame.CurrentPage(), kTreePage);
      // Not even the root node is there, unlike for a file with categories but no channels left to
      // offer.
      QCOMPARE(Tree(frame).topLevelItemCount(), 0);
      // Back from the tree must return to the page it was reached from: 1 to 3 and then 3 to 0,
      // while the catalog way would go from 1 straight to 0.
      frame.RunCommand(kWizardBack);
      QCOMPARE(frame.CurrentPage(), kFilePage);
      frame.RunCommand(kWizardBack);
      QCOMPARE(frame.CurrentPage(), kMethodPage);
      QCOMPARE(MethodList(frame).currentRow(), 2);
      // Two steps forward retrace the way by file to the tree, where Finish with nothing ticked
      // still counts as finished and leaves the store empty.
      frame.RunCommand(kWizardNext);
      frame.RunCommand(kWizardNext);
      QVERIFY(test::PressSoftKey(frame, "Finish"));
    }));
    QVERIFY(wizard.store.categories.empty());
  }

  void anEmptyDocumentsFolderOffersNoFileAndNoTree() {
    Wizard wizard;
    QVERIFY(wizard.Run([&](WizardFrame& frame) {
      ChooseMethod(frame, Qt::Key_3, kFilePage);
      QCOMPARE(FileList(frame).count(), 0);
      // Next must work with no file selected and show an empty tree; the user is not held on the
      // file page.
      QVERIFY(test::PressSoftKey(frame, "Next"));
      QCOMPARE(Tree(frame).topLevelItemCount(), 0);
      QVERIFY(test::PressSoftKey(frame, "Finish"));
    }));
    QVERIFY(wizard.store.categories.empty());
  }

  // A file this program wrote carries its store's settings in the head: a filter naming a
  // category this store lacks would empty the channel list for good. Looking at the file, and
  // adding from it, brings channels and nothing else, however the wizard ends.
  void aFileWrittenByThisProgramAddsItsChannelsAndNothingElse() {
    Wizard wizard;
    {
      // A second store plays the part of the program that wrote the file. It takes its IDs from
      // its own counter, so they say nothing about which ones are free in the wizard's store.
      ChannelStore exported;
      auto& category = *exported.categories.emplace_back(std::make_unique<Category>(u"Harbour"));
      for (const char16_t* title : {u"Tides", u"Ferries"}) {
        auto channel = std::make_shared<Channel>();
        channel->title = title;
        channel->xmlUrl = u"https://harbour.example/" + std::u16string(title);
        channel->ID = exported.TakeNextID();
        category.AppendChannel(channel);
      }
      // Gives a value to everything that Settings() prints, the date included, so a setting that
      // slipped from the file into the wizard's store can show up in the comparison.
      exported.view.categoryFilter = 4;
      exported.view.newChannelsOnly = true;
      exported.view.sortKind = SortKind::ByStatus;
      exported.view.sortDirection = SortDirection::Ascending;
      exported.view.newHeadlinesOnly = true;
      exported.autoUpdate = true;
      exported.updateValue = 3;
      exported.updateUnit = UpdateUnit::Days;
      exported.StampUpdateDate();
      XmlDocument document;
      QVERIFY(document.NewDocument());
      QVERIFY(WriteChannelsFile(document, exported, wizard.passwords));
      QVERIFY(document.Save(wizard.documents / "export.opml"));
    }
    wizard.Subscribe("Other", "https://other.example/feed", 1);
    // The gap between the ids 1 and 9 is deliberate: the counter stands at 10, and channels added
    // from the file have to go on from there without clashing.
    wizard.Subscribe("Other", "https://other.example/second", 9);
    // Taken before the first run, so that both the cancelled and the finished wizard are measured
    // against the same state.
    const QString settings = Settings(wizard.store);
    // Goes as far as ticking Harbour and stops there, leaving each run to end the wizard in its
    // own way.
    const auto offerHarbour = [&](WizardFrame& frame) {
      ChooseMethod(frame, Qt::Key_3, kFilePage);
      QVERIFY(test::PressSoftKey(frame, "Next"));
      QTreeWidget& tree = Tree(frame);
      QCOMPARE(Children(*test::FindNode(tree, "Harbour")), QStringList({"Tides", "Ferries"}));
      test::ClickCheckBox(tree, *test::FindNode(tree, "Harbour"));
    };

    // The cancelled run comes first: reading the file alone must leave the settings and the
    // counter alone, and only then does the second run add channels to that same store.
    QVERIFY(!wizard.Run([&](WizardFrame& frame) {
      offerHarbour(frame);
      QVERIFY(test::PressSoftKey(frame, "Cancel"));
    }));
    QCOMPARE(Settings(wizard.store), settings);
    QCOMPARE(wizard.store.nextID, 10);

    QVERIFY(wizard.Run([&](WizardFrame& frame) {
      offerHarbour(frame);
      QVERIFY(test::PressSoftKey(frame, "Finish"));
    }));
    QCOMPARE(Contents(wizard.store),
             QStringLiteral("Other: https://other.example/feed, https://other.example/second; "
                            "Harbour: Tides, Ferries"));
    QCOMPARE(Settings(wizard.store), settings);
    VerifyIds(wizard.store);
  }

  void aSmartphoneTicksWithEnterAndSpaceAndFinishesOnASoftKey() {
    Wizard wizard;
    QString chosen;
    QVERIFY(wizard.Run(
        [&](WizardFrame& frame) {
          QCOMPARE(frame.SoftKeys()->LeftText(), QStringLiteral("Next"));
          ChooseMethod(frame, Qt::Key_1, kTreePage);
          QCOMPARE(frame.SoftKeys()->LeftText(), QStringLiteral("Finish"));
          QTreeWidget& tree = Tree(frame);
          QTreeWidgetItem& travel = *test::FindNode(tree, "Travel");
          // On this kind the categories start open, unlike Sports on the desktop, so the first
          // channel can be made current without expanding anything.
          QVERIFY(travel.isExpanded());
          QCOMPARE(QApplication::focusWidget(), &tree);

          tree.setCurrentItem(travel.child(0));
          chosen = travel.child(0)->text(0);
          // Press and release are sent apart because the tick belongs to the release: after the
          // press the channel still shows ".", after the release "+". The frame is still visible
          // then, so Enter has not finished the wizard either.
          QTest::keyPress(&tree, Qt::Key_Return);
          QCOMPARE(Ticks(travel).front(), QChar('.'));
          QTest::keyRelease(&tree, Qt::Key_Return);
          QCOMPARE(Ticks(travel).front(), QChar('+'));
          QVERIFY(frame.isVisible());

          // Space ticks a category and with it its channels; Space again unticks them.
          QTreeWidgetItem& health = *test::FindNode(tree, "Health");
          tree.setCurrentItem(&health);
          QTest::keyClick(&tree, Qt::Key_Space);
          // Health is ticked and unticked again, so the store must end up with Travel's one
          // channel and no trace of Health.
          QCOMPARE(Ticks(health), QString(health.childCount(), '+'));
          QTest::keyClick(&tree, Qt::Key_Space);
          QCOMPARE(Ticks(health), QString(health.childCount(), '.'));
          // Escape in the tree does not cancel: the frame stays, and the tick set before still
          // counts at Finish.
          QTest::keyClick(&tree, Qt::Key_Escape);
          QVERIFY(frame.isVisible());
          QVERIFY(test::PressSoftKey(frame, "Finish"));
        },
        kSmartphone));
    QCOMPARE(Contents(wizard.store), "Travel: " + chosen);
  }

  void onAPocketPcEnterInTheTreeTicksAndNeverEndsTheWizard() {
    Wizard wizard;
    QVERIFY(wizard.Run(
        [&](WizardFrame& frame) {
          ChooseMethod(frame, Qt::Key_1, kTreePage);
          QTreeWidget& tree = Tree(frame);
          QTreeWidgetItem& business = *test::FindNode(tree, "Business");
          tree.setCurrentItem(&business);
          // Sends press and release together. Enter on a category ticks every channel below it, as
          // the check box does on the desktop, and neither this key nor Escape may close the
          // frame.
          QTest::keyClick(&tree, Qt::Key_Return);
          QCOMPARE(Ticks(business), QString(business.childCount(), '+'));
          QTest::keyClick(&tree, Qt::Key_Escape);
          QVERIFY(frame.isVisible());
          QVERIFY(test::Press(frame, "Finish"));
        },
        kPocketPc));
    // Exactly one category shows that Enter ticked Business and nothing beside it.
    QCOMPARE(wizard.store.categories.size(), std::size_t(1));
    QCOMPARE(Text(wizard.store.categories.front()->Name()), QStringLiteral("Business"));
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::AddChannelWizardTest)
#include "AddChannelWizardTest.moc"
