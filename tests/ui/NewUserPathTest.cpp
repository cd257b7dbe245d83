// A new user's whole way through the reader, in one process as the program's entry runs it: the
// first start on the welcome screen, channels added from the catalog and by address, Refresh All,
// reading down to a stored story, a podcast downloaded, played, copied and deleted, and the read
// state found again after quitting and starting once more, in the program and in its files.
//
// The feeds come from a server on 127.0.0.1. The catalog's addresses name hosts on the internet;
// the one catalog channel on plain http reaches the test's server through the proxy that the
// environment names, the way a user's system proxy is set.

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "ChannelPropertiesDialog.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "DialogTestSupport.h"
#include "HeadlinesScreen.h"
#include "HtmlView.h"
#include "ItemPageBuilder.h"
#include "ItemScreen.h"
#include "LocalHttpServer.h"
#include "MainWindow.h"
#include "OwnerDrawnList.h"
#include "PodcastDownload.h"
#include "ReaderApp.h"
#include "ReadingFixtures.h"
#include "RefreshEngine.h"
#include "RowLayout.h"
#include "SaveAsDialog.h"
#include "ScopedEnv.h"
#include "ShellFakes.h"
#include "SoftKeyBar.h"
#include "StorageNames.h"
#include "StoryScreen.h"
#include "TempDir.h"
#include "UiTestMain.h"
#include "WizardDriver.h"
#include "WizardPage.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 15000;

// The catalog's channel that the test's server stands in for.
const QString kCatalogCategory = QStringLiteral("News");
const QString kCatalogTitle = QStringLiteral("CNN - Top Stories");
const std::string kCatalogAddress = "http://rss.cnn.com/rss/cnn_topstories.rss";

const QString kTypedTitle = QStringLiteral("Harbour Radio");
// What Copy To proposes for the first episode, "Morning tide: report".
const QString kCopyName = QStringLiteral("Morning tide_ report.mp3");

std::string Episode(int number) { return std::string(40000 + number, char('0' + number)); }

// Three news items whose stories the server holds, and a radio feed of two episodes.
struct FeedServer {
  FeedServer() {
    // A request through a proxy names the whole address.
    server.Routes().Get(std::regex_replace(kCatalogAddress, std::regex(R"(\.)"), R"(\.)"),
                        [this](const httplib::Request&, httplib::Response& out) {
                          ++newsRequests;
                          out.set_content(NewsFeed(), "application/rss+xml");
                        });
    server.Routes().Get(
        R"(/story/(\d))", [this](const httplib::Request& in, httplib::Response& out) {
          ++storyRequests;
          out.set_content(
              "<html><body><h3>Story " + in.matches[1].str() + " in full</h3></body></html>",
              "text/html");
        });
    server.Routes().Get("/radio.xml", [this](const httplib::Request&, httplib::Response& out) {
      ++radioRequests;
      out.set_content(RadioFeed(), "application/rss+xml");
    });
    server.Routes().Get(R"(/episode/(\d)\.mp3)",
                        [](const httplib::Request& in, httplib::Response& out) {
                          out.set_content(Episode(std::stoi(in.matches[1].str())), "audio/mpeg");
                        });
    server.Start();
  }

  std::string NewsFeed() const {
    std::string feed =
        "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Top Stories</title>"
        "<link>" +
        server.Url("/") + "</link>\n";
    for (int n = 1; n <= 3; ++n) {
      const std::string number = std::to_string(n);
      feed += "<item><title>Headline " + number + "</title><link>" +
              server.Url("/story/" + number) + "</link><description>Summary " + number +
              "</description></item>\n";
    }
    return feed + "</channel></rss>\n";
  }

  std::string RadioFeed() const {
    const auto item = [this](const std::string& title, int number) {
      const std::string episode = server.Url("/episode/" + std::to_string(number) + ".mp3");
      return "<item><title>" + title + "</title><link>" + episode +
             "?page</link><description>On air</description><enclosure url=\"" + episode +
             "\" type=\"audio/mpeg\" length=\"" + std::to_string(Episode(number).size()) +
             "\"/></item>\n";
    };
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Radio</title><link>" +
           server.Url("/") + "</link>\n" + item("Morning tide: report", 1) +
           item("Evening tide", 2) + "</channel></rss>\n";
  }

  test::LocalHttpServer server;
  std::atomic<int> newsRequests{0};
  std::atomic<int> storyRequests{0};
  std::atomic<int> radioRequests{0};
  // Everything but the server itself goes through it.
  test::ScopedEnv proxy{"http_proxy", server.Url("")};
  test::ScopedEnv direct{"no_proxy", "127.0.0.1"};
};

QString FreshInstanceName() {
  static int count = 0;
  return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR"))
      .filePath(QStringLiteral("new-user-%1").arg(++count));
}

// The program as its entry runs it, over a documents folder that outlives the runs.
struct Program {
  Program(const fs::path& documents, const QString& instance)
      : app(ReaderSetup{kDesktopPlatform, instance,
                        [documents] { return std::make_unique<test::FolderVolumes>(documents); },
                        messages, links, [this](int code) { exits.push_back(code); }}) {}

  bool Start() {
    if (!app.Start()) return false;
    Window().resize(240, 320);
    return QTest::qWaitForWindowExposed(&Window());
  }

  MainWindow& Window() { return *app.Window(); }
  AppObjects& Objects() { return *app.Objects(); }
  ChannelStore& Store() { return Objects().Store(); }
  CategoryScreen& Category() { return Objects().Category(); }
  HeadlinesScreen& Headlines() { return Objects().Headlines(); }
  ItemScreen& Item() { return Objects().Item(); }
  ScreenId Current() { return Window().CurrentScreen(); }

  bool PressSoftKey(const QString& text) {
    return Window().SoftKeys() && test::Press(*Window().SoftKeys(), text);
  }

  // Opens the Menu popup as the user does and chooses the command; false when it is not there
  // or greyed.
  bool Choose(int command) {
    QMenu* popup = Window().SoftKeys() ? Window().SoftKeys()->RightPopup() : nullptr;
    if (!popup) return false;
    emit popup->aboutToShow();
    QAction* action = test::FindAction(*popup, command);
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return true;
  }

  // Ink of the first line of the headline's title: a bold title leaves more.
  int TitleInk(int row) {
    OwnerDrawnList& list = Headlines().List();
    const QImage image = test::RenderList(list);
    const QRect text = LayoutRow(list.RowRect(row), list.Style().inset, list.Style().iconSize).text;
    return test::InkIn(image, text.adjusted(0, 1, 0, -text.height() / 2));
  }

  ChannelPtr ChannelTitled(const QString& title) {
    for (const auto& category : Store().categories) {
      for (const auto& channel : category->Channels()) {
        if (channel->title == OptionalText(title.toStdU16String())) return channel;
      }
    }
    return nullptr;
  }

  std::shared_ptr<test::RecordingMessageBoxes> messages =
      std::make_shared<test::RecordingMessageBoxes>();
  std::shared_ptr<test::RecordingUrlOpener> links = std::make_shared<test::RecordingUrlOpener>();
  std::vector<int> exits;
  ReaderApp app;
};

// "yes", "no" or "-" for each item of the stored feed, in the file's order.
QString ReadMarks(const fs::path& storedFeed) {
  const std::string text = test::ReadFileBytes(storedFeed);
  static const std::regex item(R"(<item\b[^>]*>)");
  static const std::regex mark(R"re(tw_wasRead="(\w+)")re");
  QStringList marks;
  for (auto at = std::sregex_iterator(text.begin(), text.end(), item); at != std::sregex_iterator();
       ++at) {
    std::smatch found;
    const std::string tag = at->str();
    marks << (std::regex_search(tag, found, mark) ? QString::fromStdString(found[1]) : "-");
  }
  return marks.join(' ');
}

QString ReadFlags(const Channel& channel) {
  QString flags;
  for (const auto& item : channel.Items()) flags += item->read ? '+' : '.';
  return flags;
}

}  // namespace

// The slots are the path's steps, in order, over one documents folder; once a step fails the
// later ones are skipped, since each starts where the one before left the program.
class NewUserPathTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    feeds_ = std::make_unique<FeedServer>();
    documents_ = std::make_unique<test::TempDir>();
  }
  void init() {
    if (failed_) QSKIP("an earlier step failed");
  }
  void cleanup() { failed_ = failed_ || QTest::currentTestFailed(); }
  void cleanupTestCase() {
    program_.reset();
    news_.reset();
    radio_.reset();
    documents_.reset();
    feeds_.reset();
  }

  void theFirstStartShowsTheWelcomeScreen() {
    QVERIFY(!fs::exists(Data()));
    StartProgram();
    QCOMPARE(program_->Current(), ScreenId::Welcome);
  }

  void continueAddsAChannelTickedInTheCatalog() {
    test::WhenModal<WizardFrame>(
        [&](WizardFrame& frame) {
          QTest::keyClick(frame.Page(0)->findChild<QListWidget*>(), Qt::Key_1);
          QTRY_COMPARE(frame.CurrentPage(), 1);
          QTreeWidget& tree = *frame.Page(1)->findChild<QTreeWidget*>();
          QTreeWidgetItem* category = test::FindNode(tree, kCatalogCategory);
          QVERIFY(category);
          category->setExpanded(true);
          QTreeWidgetItem* channel = test::FindNode(tree, kCatalogTitle);
          QVERIFY(channel);
          test::ClickCheckBox(tree, *channel);
          QCOMPARE(channel->checkState(0), Qt::Checked);
          QVERIFY(test::PressSoftKey(frame, "Finish"));
        },
        [&] { QVERIFY(program_->PressSoftKey("Continue")); });
    QCOMPARE(program_->Current(), ScreenId::Category);
    QCOMPARE(test::Titles(Channels()), QStringList{kCatalogTitle});
    news_ = program_->ChannelTitled(kCatalogTitle);
    QVERIFY(news_);
    QCOMPARE(news_->xmlUrl, OptionalText(QString::fromStdString(kCatalogAddress).toStdU16String()));
  }

  void newAddsATypedAddressWithATitleOfTheUsers() {
    test::WhenModal<WizardFrame>(
        [&](WizardFrame& frame) {
          QTest::keyClick(frame.Page(0)->findChild<QListWidget*>(), Qt::Key_2);
          QTRY_COMPARE(frame.CurrentPage(), 2);
          const QList<QLineEdit*> boxes = frame.Page(2)->findChildren<QLineEdit*>();
          QTest::keyClicks(boxes.at(0), QString::fromStdString(feeds_->server.Url("/radio.xml")));
          boxes.at(1)->selectAll();
          QTest::keyClicks(boxes.at(1), kTypedTitle);
          QVERIFY(test::PressSoftKey(frame, "Finish"));
        },
        [&] { QVERIFY(program_->PressSoftKey("New")); });
    QCOMPARE(test::Titles(Channels()), (QStringList{kCatalogTitle, kTypedTitle}));
    radio_ = program_->ChannelTitled(kTypedTitle);
    QVERIFY(radio_);
  }

  void theNewsChannelIsSetToKeepItsStories() {
    QTest::keyClick(&Channels(), Qt::Key_Home);
    QCOMPARE(program_->Category().SelectedChannel(), news_);
    test::WhenModal<ChannelPropertiesDialog>(
        [](ChannelPropertiesDialog& dialog) {
          QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("downloadStories")),
                            Qt::LeftButton);
          QVERIFY(test::ClickSoftKey(dialog, QStringLiteral("Done")));
        },
        [&] { QVERIFY(program_->Choose(kCommandChannelProperties)); });
    QVERIFY(news_->dwnldStories);
  }

  void refreshAllFetchesBothFeedsAndTheStories() {
    QVERIFY(program_->Choose(kCommandRefreshAll));
    QVERIFY(program_->Objects().Engine().Running());
    QTRY_VERIFY_WITH_TIMEOUT(!program_->Objects().Engine().Running(), kWaitMs);
    QCOMPARE(feeds_->newsRequests.load(), 1);
    QCOMPARE(feeds_->radioRequests.load(), 1);
    QCOMPARE(feeds_->storyRequests.load(), 3);
    // The rows follow the refresh's reports, which are queued for this thread.
    QTRY_COMPARE(test::Counts(Channels()), (QStringList{"3/3", "2/2"}));
    QCOMPARE(program_->messages->shown.size(), std::size_t{0});
  }

  void readingLowersTheCountsAndNextNewsEndsOnTheHeadlines() {
    Program& program = *program_;
    test::TapListRow(Channels(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(program.Current(), ScreenId::Headlines, kWaitMs);
    QCOMPARE(program.Headlines().CurrentChannel(), news_);
    QCOMPARE(program.Headlines().List().RowCount(), 3);
    const int boldInk = program.TitleInk(1);

    test::TapListRow(program.Headlines().List(), 1);
    QCOMPARE(program.Current(), ScreenId::Item);
    QVERIFY(program.Item().View().toPlainText().contains("Summary 2"));
    QCOMPARE(Channels().RowText(0, 1), QStringLiteral("2/3"));
    QVERIFY(program.Choose(kCommandNextNews));
    QVERIFY(program.Item().View().toPlainText().contains("Summary 3"));
    QCOMPARE(Channels().RowText(0, 1), QStringLiteral("1/3"));
    // The last item has no next one: the menu greys Next News, and the Right key goes back to the
    // headlines, on the last row.
    QVERIFY(!program.Choose(kCommandNextNews));
    QTest::keyClick(&program.Item().View(), Qt::Key_Right);
    QCOMPARE(program.Current(), ScreenId::Headlines);
    QCOMPARE(program.Headlines().List().SelectedRow(), 2);
    QCOMPARE(Channels().RowText(0, 1), QStringLiteral("1/3"));
    QVERIFY2(program.TitleInk(1) < boldInk, "a read headline is drawn in the normal font");
    QCOMPARE(ReadFlags(*news_), QStringLiteral(".++"));
  }

  void readStoryOfflineShowsTheStoredStory() {
    Program& program = *program_;
    test::TapListRow(program.Headlines().List(), 2);
    QCOMPARE(program.Current(), ScreenId::Item);
    QVERIFY(program.Choose(kCommandReadStoryOffline));
    QCOMPARE(program.Current(), ScreenId::Story);
    QVERIFY(program.Objects().Story().View().toPlainText().contains("Story 3 in full"));
    QCOMPARE(feeds_->storyRequests.load(), 3);
    for (const ScreenId back : {ScreenId::Item, ScreenId::Headlines, ScreenId::Category}) {
      QVERIFY(program.PressSoftKey("Back"));
      QCOMPARE(program.Current(), back);
    }
  }

  void aPodcastIsDownloadedPlayedCopiedAndDeleted() {
    Program& program = *program_;
    test::TapListRow(Channels(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(program.Current(), ScreenId::Headlines, kWaitMs);
    QCOMPARE(program.Headlines().CurrentChannel(), radio_);
    test::TapListRow(program.Headlines().List(), 0);
    QCOMPARE(program.Current(), ScreenId::Item);
    QCOMPARE(Channels().RowText(1, 1), QStringLiteral("1/2"));
    QCOMPARE(program.Item().PodcastMarker(), kAudioNotDownloadedBitmap);
    const FeedItem& episode = *radio_->Items().front();
    const fs::path podcast =
        Data() / ToNarrow(PodcastFileName(radio_->ID, *episode.enclosureUrl, episode.mediaKind));
    QVERIFY(!program.Choose(kCommandPlayPodcast));

    QVERIFY(program.Choose(kCommandDownloadPodcast));
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(podcast), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!program.Objects().Podcasts().Running(), kWaitMs);
    QCOMPARE(test::ReadFileBytes(podcast), Episode(1));
    // The page is shown again with the file there.
    QTRY_COMPARE(program.Item().PodcastMarker(), kAudioDownloadedBitmap);

    QVERIFY(program.Choose(kCommandPlayPodcast));
    QCOMPARE(program.links->opened.size(), std::size_t{1});
    QCOMPARE(program.links->opened[0], QUrl::fromLocalFile(QString::fromStdString(podcast)));
    // The player has a window of its own; the reader stays as it was.
    QVERIFY(!program.Window().IsHidden());
    QCOMPARE(program.Current(), ScreenId::Item);

    QString proposed;
    test::WhenModal<SaveAsDialog>(
        [&](SaveAsDialog& dialog) {
          proposed = dialog.findChild<QLineEdit*>(QStringLiteral("fileName"))->text();
          QVERIFY(test::ClickSoftKey(dialog, QStringLiteral("Done")));
        },
        [&] { QVERIFY(program.Choose(kCommandCopyPodcast)); });
    QCOMPARE(proposed, kCopyName);
    QCOMPARE(test::ReadFileBytes(CopyPath()), Episode(1));

    program.messages->answer = MessageAnswer::Yes;
    QVERIFY(program.Choose(kCommandDeletePodcast));
    QCOMPARE(program.messages->shown.size(), std::size_t{1});
    QCOMPARE(program.messages->shown[0].text,
             QStringLiteral("Do you want to delete this podcast?"));
    QVERIFY(!fs::exists(podcast));
    QCOMPARE(program.Item().PodcastMarker(), kAudioNotDownloadedBitmap);
    QVERIFY(fs::exists(CopyPath()));
  }

  void markAllAsUnreadAndQuitLeaveTheReadStateInTheStoredFeeds() {
    Program& program = *program_;
    QVERIFY(program.PressSoftKey("Back"));
    QCOMPARE(program.Current(), ScreenId::Headlines);
    QVERIFY(program.Choose(kCommandMarkAllUnread));
    QCOMPARE(ReadFlags(*radio_), QStringLiteral(".."));
    QCOMPARE(Channels().RowText(1, 1), QStringLiteral("2/2"));
    QVERIFY(program.PressSoftKey("Back"));
    QCOMPARE(program.Current(), ScreenId::Category);

    QVERIFY(program.Choose(kCommandQuit));
    QCOMPARE(program.exits, std::vector<int>{0});
    program_.reset();
    QVERIFY(fs::exists(Data() / "TWChannels.opml"));
    QCOMPARE(ReadMarks(Data() / ("Channel" + std::to_string(news_->ID) + ".xml")),
             QStringLiteral("no yes yes"));
    QCOMPARE(ReadMarks(Data() / ("Channel" + std::to_string(radio_->ID) + ".xml")),
             QStringLiteral("no no"));
  }

  void theSecondStartShowsTheSameChannelsCountsAndReadState() {
    StartProgram();
    Program& program = *program_;
    QCOMPARE(program.Current(), ScreenId::Category);
    QCOMPARE(test::Titles(Channels()), (QStringList{kCatalogTitle, kTypedTitle}));
    QCOMPARE(test::Counts(Channels()), (QStringList{"1/3", "2/2"}));

    test::TapListRow(Channels(), 0);
    QCOMPARE(program.Current(), ScreenId::Headlines);
    QCOMPARE(ReadFlags(*program.Headlines().CurrentChannel()), QStringLiteral(".++"));
    QVERIFY(program.TitleInk(0) > program.TitleInk(1));
    // The stories stay stored, and the channel still asks for them.
    test::TapListRow(program.Headlines().List(), 2);
    QVERIFY(program.Choose(kCommandReadStoryOffline));
    QVERIFY(program.Objects().Story().View().toPlainText().contains("Story 3 in full"));
    QCOMPARE(test::Counts(Channels()), (QStringList{"1/3", "2/2"}));
    for (int back = 0; back < 3; ++back) QVERIFY(program.PressSoftKey("Back"));
    QCOMPARE(program.Current(), ScreenId::Category);

    test::TapListRow(Channels(), 1);
    QCOMPARE(program.Current(), ScreenId::Headlines);
    QCOMPARE(ReadFlags(*program.Headlines().CurrentChannel()), QStringLiteral(".."));
    // The deleted episode stays deleted; its copy stays where it went.
    test::TapListRow(program.Headlines().List(), 0);
    QCOMPARE(program.Item().PodcastMarker(), kAudioNotDownloadedBitmap);
    QVERIFY(!program.Choose(kCommandPlayPodcast));
    QCOMPARE(test::ReadFileBytes(CopyPath()), Episode(1));
    // All from the data folder: nothing was fetched again.
    QCOMPARE(feeds_->newsRequests.load(), 1);
    QCOMPARE(feeds_->radioRequests.load(), 1);
    QCOMPARE(feeds_->storyRequests.load(), 3);
    QCOMPARE(program.messages->shown.size(), std::size_t{0});

    // Closed this time by the window's own close.
    QVERIFY(program.Window().close());
    QCOMPARE(program.exits, std::vector<int>{0});
    program_.reset();
  }

  // Refreshed before anything is opened, the read state can only come from the stored feeds that
  // the refresh replaces.
  void aRefreshRightAfterTheNextStartKeepsTheReadState() {
    StartProgram();
    Program& program = *program_;
    QCOMPARE(test::Counts(Channels()), (QStringList{"1/3", "1/2"}));
    QVERIFY(program.Choose(kCommandRefreshAll));
    QTRY_VERIFY_WITH_TIMEOUT(!program.Objects().Engine().Running(), kWaitMs);
    QCOMPARE(feeds_->newsRequests.load(), 2);
    QCOMPARE(feeds_->radioRequests.load(), 2);
    QTRY_COMPARE(test::Counts(Channels()), (QStringList{"1/3", "1/2"}));
    QCOMPARE(ReadFlags(*program.ChannelTitled(kCatalogTitle)), QStringLiteral(".++"));
    QCOMPARE(ReadFlags(*program.ChannelTitled(kTypedTitle)), QStringLiteral("+."));
  }

private:
  fs::path Data() const { return *documents_ / "TWChannelsData"; }
  fs::path CopyPath() const { return *documents_ / kCopyName.toStdString(); }
  OwnerDrawnList& Channels() { return program_->Category().List(); }

  // Every start is the same program's, so each must have let go of the data folder and the
  // single-instance name before the next.
  void StartProgram() {
    program_ = std::make_unique<Program>(documents_->Path(), instance_);
    QVERIFY(program_->Start());
  }

  std::unique_ptr<FeedServer> feeds_;
  std::unique_ptr<test::TempDir> documents_;
  const QString instance_ = FreshInstanceName();
  std::unique_ptr<Program> program_;
  ChannelPtr news_;
  ChannelPtr radio_;
  bool failed_ = false;
};

}  // namespace tw

TW_QTEST_MAIN(tw::NewUserPathTest)
#include "NewUserPathTest.moc"
