// Every command id of the reader on every screen, given the way the soft keys and the Menu popup
// give it: on the screens that offer it, the change the user sees; on the others, nothing at all.
// Then the Menu popup as it opens on each screen: greying, check marks and the item that leaves
// it.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <array>
#include <atomic>
#include <filesystem>
#include <string>

#include "CategoryCommands.h"
#include "CategoryScreen.h"
#include "ChannelListFixtures.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "DialogCommands.h"
#include "HeadlinesCommands.h"
#include "HeadlinesScreen.h"
#include "HtmlView.h"
#include "ItemCommands.h"
#include "ItemScreen.h"
#include "LocalHttpServer.h"
#include "OwnerDrawnList.h"
#include "PageCommands.h"
#include "PodcastCommands.h"
#include "PodcastDownload.h"
#include "RefreshEngine.h"
#include "Resources.h"
#include "SoftKeyBar.h"
#include "StorageNames.h"
#include "StoryScreen.h"
#include "UiTestMain.h"
#include "WelcomeScreen.h"

namespace tw {

// What a command is seen to do where it is offered.
enum class Effect {
  // The expected effect wherever a command is not offered; RunCommand must then return false. A
  // new effect needs its own case in both NameOf and CheckEffect, whose switches over Effect have
  // no default.
  Nothing,
  // Holds on each screen, also where there is nothing to go back to; ScreenBefore gives the screen
  // expected then.
  Back,
  Closes,
  ShowsAbout,
  RunsWizard,
  ContinuesToCategories,
  SetsTextSize,
  TogglesClearType,
  TogglesFitToScreen,
  Refreshes,
  ShowsChannel,
  AsksToDeleteChannel,
  // Shared by marking read and marking unread; CheckEffect tells them apart by the command.
  MarksAll,
  MarksItemUnread,
  ShowsProperties,
  ShowsOptions,
  // Like the other effects that move, it covers both directions, and the command says which
  // neighbour is expected.
  MovesToChannel,
  TogglesNewHeadlinesOnly,
  Sorts,
  DownloadsPodcast,
  PlaysPodcast,
  AsksWhereToCopyPodcast,
  AsksToDeletePodcast,
  MovesToNews,
  ReadsStoryOffline,
  MovesToStory,
  ReadsStoryOnline,
};

}  // namespace tw

// Both enums are columns of the data tables below. The macro has to be used at global scope, so
// the namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(tw::ScreenId)
Q_DECLARE_METATYPE(tw::Effect)

namespace tw {

namespace {

namespace fs = std::filesystem;

// Upper limit for effects that arrive through the network, such as a request or a downloaded file.
// The waits end as soon as the condition holds.
constexpr int kWaitMs = 15000;
// The headline the screens are opened on: it has an enclosure, and its story is stored.
constexpr int kShownPlace = 2;
// The index in this list is the item's place in the Harbour Weekly feed, so entry kShownPlace is
// the interview. OrderAfter and the filter check build their expected lists from it.
const QStringList kFeedOrder{"Ferry timetable changes for the spring season",
                             "Storm warning for the outer harbour",
                             "Harbour master on the new pier (interview)", "Lighthouse open day"};

// Each command is tried on each of these, so a screen added here adds rows for the commands it
// does not offer as well.
const ScreenId kScreens[] = {ScreenId::Welcome, ScreenId::Category, ScreenId::Headlines,
                             ScreenId::Item, ScreenId::Story};

// One line of the table of offers. A pair of screen and command that is not in the table is
// expected to do nothing, so the table describes both what works and what must not.
struct Offer {
  ScreenId screen;
  int command;
  Effect effect;
};

// The commands each screen offers, besides those of every screen.
constexpr Offer kOffers[] = {
    {ScreenId::Welcome, kCommandContinue, Effect::ContinuesToCategories},
    {ScreenId::Welcome, kCommandTextLargest, Effect::SetsTextSize},
    {ScreenId::Welcome, kCommandTextLarger, Effect::SetsTextSize},
    {ScreenId::Welcome, kCommandTextMedium, Effect::SetsTextSize},
    {ScreenId::Welcome, kCommandTextSmaller, Effect::SetsTextSize},
    {ScreenId::Welcome, kCommandTextSmallest, Effect::SetsTextSize},
    {ScreenId::Welcome, kCommandClearType, Effect::TogglesClearType},

    {ScreenId::Category, kCommandRefreshAll, Effect::Refreshes},
    {ScreenId::Category, kCommandNew, Effect::RunsWizard},
    {ScreenId::Category, kCommandShowChannel, Effect::ShowsChannel},
    {ScreenId::Category, kCommandDownloadChannel, Effect::Refreshes},
    {ScreenId::Category, kCommandDeleteChannel, Effect::AsksToDeleteChannel},
    {ScreenId::Category, kCommandMarkAllRead, Effect::MarksAll},
    {ScreenId::Category, kCommandMarkAllUnread, Effect::MarksAll},
    {ScreenId::Category, kCommandChannelProperties, Effect::ShowsProperties},
    {ScreenId::Category, kCommandOptions, Effect::ShowsOptions},

    {ScreenId::Headlines, kCommandRefreshChannel, Effect::Refreshes},
    {ScreenId::Headlines, kCommandPreviousChannel, Effect::MovesToChannel},
    {ScreenId::Headlines, kCommandNextChannel, Effect::MovesToChannel},
    {ScreenId::Headlines, kCommandNewHeadlinesOnly, Effect::TogglesNewHeadlinesOnly},
    {ScreenId::Headlines, kCommandDoNotSort, Effect::Sorts},
    {ScreenId::Headlines, kCommandSortByDate, Effect::Sorts},
    {ScreenId::Headlines, kCommandSortByStatus, Effect::Sorts},
    {ScreenId::Headlines, kCommandSortAscending, Effect::Sorts},
    {ScreenId::Headlines, kCommandMarkAllRead, Effect::MarksAll},
    {ScreenId::Headlines, kCommandMarkAllUnread, Effect::MarksAll},
    {ScreenId::Headlines, kCommandMarkItem, Effect::MarksItemUnread},
    {ScreenId::Headlines, kCommandChannelProperties, Effect::ShowsProperties},
    {ScreenId::Headlines, kCommandDownloadPodcast, Effect::DownloadsPodcast},
    {ScreenId::Headlines, kCommandPlayPodcast, Effect::PlaysPodcast},
    {ScreenId::Headlines, kCommandCopyPodcast, Effect::AsksWhereToCopyPodcast},
    {ScreenId::Headlines, kCommandDeletePodcast, Effect::AsksToDeletePodcast},

    {ScreenId::Item, kCommandPreviousNews, Effect::MovesToNews},
    {ScreenId::Item, kCommandNextNews, Effect::MovesToNews},
    {ScreenId::Item, kCommandReadStoryOffline, Effect::ReadsStoryOffline},
    {ScreenId::Item, kCommandReadStoryOnline, Effect::ReadsStoryOnline},
    {ScreenId::Item, kCommandMarkItem, Effect::MarksItemUnread},
    {ScreenId::Item, kCommandDownloadPodcast, Effect::DownloadsPodcast},
    {ScreenId::Item, kCommandPlayPodcast, Effect::PlaysPodcast},
    {ScreenId::Item, kCommandCopyPodcast, Effect::AsksWhereToCopyPodcast},
    {ScreenId::Item, kCommandDeletePodcast, Effect::AsksToDeletePodcast},
    {ScreenId::Item, kCommandFitToScreen, Effect::TogglesFitToScreen},
    {ScreenId::Item, kCommandClearType, Effect::TogglesClearType},
    {ScreenId::Item, kCommandTextLargest, Effect::SetsTextSize},
    {ScreenId::Item, kCommandTextLarger, Effect::SetsTextSize},
    {ScreenId::Item, kCommandTextMedium, Effect::SetsTextSize},
    {ScreenId::Item, kCommandTextSmaller, Effect::SetsTextSize},
    {ScreenId::Item, kCommandTextSmallest, Effect::SetsTextSize},

    {ScreenId::Story, kCommandPreviousStory, Effect::MovesToStory},
    {ScreenId::Story, kCommandNextStory, Effect::MovesToStory},
    {ScreenId::Story, kCommandReadStoryOnline, Effect::ReadsStoryOnline},
    {ScreenId::Story, kCommandFitToScreen, Effect::TogglesFitToScreen},
    {ScreenId::Story, kCommandClearType, Effect::TogglesClearType},
    {ScreenId::Story, kCommandTextLargest, Effect::SetsTextSize},
    {ScreenId::Story, kCommandTextLarger, Effect::SetsTextSize},
    {ScreenId::Story, kCommandTextMedium, Effect::SetsTextSize},
    {ScreenId::Story, kCommandTextSmaller, Effect::SetsTextSize},
    {ScreenId::Story, kCommandTextSmallest, Effect::SetsTextSize},
};

// A command that works the same on each screen. These are kept out of kOffers, because the check
// that ties an offer to the soft keys and the menu does not apply to them.
struct GlobalCommand {
  int command;
  Effect effect;
};

constexpr GlobalCommand kGlobalCommands[] = {{kCommandBack, Effect::Back},
                                             {kCommandClose, Effect::Closes},
                                             {kCommandQuit, Effect::Closes},
                                             {kCommandAbout, Effect::ShowsAbout}};

// Used in the names of the data rows, where it tells which screen a failure belongs to.
const char* NameOf(ScreenId screen) {
  switch (screen) {
    case ScreenId::Welcome:
      return "welcome";
    case ScreenId::Category:
      return "category";
    case ScreenId::Headlines:
      return "headlines";
    case ScreenId::Item:
      return "item";
    case ScreenId::Story:
      return "story";
    default:
      return "none";
  }
}

// The text ends up in the row name, as in "... on item: moves to the neighbour item". There is no
// default, so a compiler can warn about an effect without a text; the "?" after the switch
// satisfies the return type.
const char* NameOf(Effect effect) {
  switch (effect) {
    case Effect::Nothing:
      return "nothing happens";
    case Effect::Back:
      return "goes back";
    case Effect::Closes:
      return "closes the program";
    case Effect::ShowsAbout:
      return "shows the About box";
    case Effect::RunsWizard:
      return "runs the wizard";
    case Effect::ContinuesToCategories:
      return "runs the wizard, then the category screen";
    case Effect::SetsTextSize:
      return "sets the text size";
    case Effect::TogglesClearType:
      return "toggles ClearType";
    case Effect::TogglesFitToScreen:
      return "toggles Fit to Screen";
    case Effect::Refreshes:
      return "starts a refresh";
    case Effect::ShowsChannel:
      return "shows the channel";
    case Effect::AsksToDeleteChannel:
      return "asks before deleting the channel";
    case Effect::MarksAll:
      return "marks all items";
    case Effect::MarksItemUnread:
      return "marks the read item unread";
    case Effect::ShowsProperties:
      return "shows the channel properties";
    case Effect::ShowsOptions:
      return "shows the options";
    case Effect::MovesToChannel:
      return "moves to the neighbour channel";
    case Effect::TogglesNewHeadlinesOnly:
      return "toggles New Headlines Only";
    case Effect::Sorts:
      return "sorts the headlines";
    case Effect::DownloadsPodcast:
      return "downloads the podcast";
    case Effect::PlaysPodcast:
      return "plays the podcast";
    case Effect::AsksWhereToCopyPodcast:
      return "asks where to copy the podcast";
    case Effect::AsksToDeletePodcast:
      return "asks before deleting the podcast";
    case Effect::MovesToNews:
      return "moves to the neighbour item";
    case Effect::ReadsStoryOffline:
      return "shows the story";
    case Effect::MovesToStory:
      return "moves to the neighbour story";
    case Effect::ReadsStoryOnline:
      return "opens the item's link";
  }
  return "?";
}

// -1 for a command that is no text size.
int LevelOf(int command) {
  // The place in kTextSizeCommands is the text size as the options store it: 0 for the smallest
  // and 4 for the largest, as the rows of pageMenusCheckTheirOptions have it.
  for (int level = 0; level < static_cast<int>(std::size(kTextSizeCommands)); ++level) {
    if (kTextSizeCommands[level] == command) return level;
  }
  return -1;
}

// Where the text size starts before a size command, so that the command changes it.
int StartLevelFor(int level) { return level == 0 ? 4 : 0; }

// A font set in pixels reports a point size of -1, and then the pixel size is used. The results
// are for comparing with each other, so the unit does not matter as long as the pages set their
// fonts in the same way.
qreal SizeOf(const HtmlView& view) {
  const QFont font = view.font();
  return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

// These three need the downloaded file to be there, so ArrangeFor writes one first. Downloading is
// left out, because it has to start without the file.
bool IsPodcastFileCommand(int command) {
  return command == kCommandPlayPodcast || command == kCommandCopyPodcast ||
         command == kCommandDeletePodcast;
}

// The three feeds and the podcast of the screens' fixtures on 127.0.0.1, each address of the
// fixtures moved there; it counts the requests of each kind.
class FeedSite {
public:
  // The routes are set up before the server starts, so no request can arrive before its handler is
  // there.
  FeedSite() {
    ServeFeed("/harbour.xml", "screens/harbour_weekly.xml");
    ServeFeed("/weather.xml", "screens/coastal_weather.xml");
    ServeFeed("/regatta.xml", "screens/regatta_results.xml");
    server_.Routes().Get("/harbour/interview.mp3",
                         [this](const httplib::Request&, httplib::Response& response) {
                           ++podcastRequests;
                           response.set_content(std::string(1024, 'p'), "audio/mpeg");
                         });
    server_.Start();
  }

  std::string Localised(std::string text) const {
    const std::string from = "https://example.org/";
    const std::string to = server_.Url("/");
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  }
  std::string Url(const std::string& path) const { return server_.Url(path); }

  // Atomic, because the server's handlers count on other threads while the test reads on its own.
  std::atomic<int> feedRequests{0};
  std::atomic<int> podcastRequests{0};

private:
  // The fixture is read once, but its addresses are replaced at each request. When the constructor
  // calls this, the server has not been started yet.
  void ServeFeed(const std::string& path, const char* fixture) {
    const std::string feed = test::ReadFileBytes(test::DataFile(fixture));
    server_.Routes().Get(path, [this, feed](const httplib::Request&, httplib::Response& response) {
      ++feedRequests;
      response.set_content(Localised(feed), "application/xml");
    });
  }

  // Declared after the counters, so it is destroyed before them and its handlers cannot count into
  // members that are gone.
  test::LocalHttpServer server_;
};

// Notes each modal dialog that comes up and cancels it, so that a command that opens one returns.
class ModalWatch {
public:
  // A command that opens a modal dialog does not return until the dialog ends. The timer still
  // fires, since the dialog runs an event loop of its own, and from there it closes the dialog and
  // lets RunCommand go on.
  ModalWatch() {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      // The class name includes the namespace, so the checks compare with "tw::AboutBox" and the
      // like. This works for classes that have a meta object of their own.
      seen << QString::fromLatin1(modal->metaObject()->className());
      // reject() is the same as Cancel. A modal window that is no QDialog has no such answer and
      // is closed.
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    });
    poll_.start();
  }

  QStringList seen;

private:
  QTimer poll_;
};

// Goes down into submenus and leaves out separators and the items that merely open a submenu,
// since neither gives a command. What is left is what a user could choose.
void CollectCommands(const QMenu& menu, QList<int>& commands) {
  for (const QAction* action : menu.actions()) {
    if (const QMenu* inner = action->menu()) {
      CollectCommands(*inner, commands);
    } else if (!action->isSeparator()) {
      commands << action->data().toInt();
    }
  }
}

// The reader over the fixtures of the reading screens, feeds served locally, with the item of
// the podcast headline opened (so read) and the given screen shown as a user reaches it.
struct Bench {
  // The order of these two members matters: the server has to be running before its address is
  // written into the files, and it is destroyed last, when the reader no longer asks it for
  // anything.
  FeedSite site;
  test::Reader reader;

  // Writes the channels file, a stored feed for each of the channels 1 to 3 and the story page,
  // and only then opens the reader. Addresses are replaced in the files as well as in what the
  // server sends, so a refresh goes to the local server.
  explicit Bench(ScreenId screen) {
    reader.WriteChannelsFile(
        site.Localised(test::ReadFileBytes(test::DataFile("screens/three_channels.opml"))));
    reader.WriteStoredFeed(
        1, site.Localised(test::ReadFileBytes(test::DataFile("screens/harbour_weekly.xml"))));
    reader.WriteStoredFeed(
        2, site.Localised(test::ReadFileBytes(test::DataFile("screens/coastal_weather.xml"))));
    reader.WriteStoredFeed(
        3, site.Localised(test::ReadFileBytes(test::DataFile("screens/regatta_results.xml"))));
    // Story number 3 belongs to the item at place 2, the third one. ReadsStoryOffline looks for
    // this sentence on the story screen.
    test::WriteFileBytes(reader.DataFolder() / "Channel1/Story3.htm",
                         "<html><body><p>The whole interview.</p></body></html>");
    reader.Open();
    GoTo(screen);
  }

  ChannelStore& Store() { return reader.Store(); }
  MainWindow& Window() { return reader.Window(); }
  CategoryScreen& Category() { return reader.Category(); }
  HeadlinesScreen& Headlines() { return reader.objects->Headlines(); }
  ItemScreen& Item() { return reader.objects->Item(); }
  StoryScreen& Story() { return reader.objects->Story(); }
  HtmlView& WelcomeView() { return reader.objects->Welcome().PageView(); }

  // Harbour Weekly is the first channel of the first category in the store. Its row on the
  // category screen is a different number and is looked up by title with RowOf.
  ChannelPtr Harbour() { return Store().categories.front()->ChannelAt(0); }
  // The items the item and story screens show; none once they have left their channel.
  const FeedItem* ItemShown() { return Shown(Item().CurrentChannel(), Item().CurrentItem()); }
  const FeedItem* StoryShown() { return Shown(Story().CurrentChannel(), Story().CurrentItem()); }
  // Looks the item up again by its key at each call, so no pointer is kept across a change of the
  // channel.
  static const FeedItem* Shown(const ChannelPtr& channel, const ItemKey& item) {
    return channel ? channel->ItemOf(item) : nullptr;
  }
  FeedItem* HarbourItem(int place) {
    return Harbour()->Items()[static_cast<std::size_t>(place)].get();
  }
  // Gives -1 when no row has that title, for instance because a filter hides the channel.
  int RowOf(const QString& title) {
    return static_cast<int>(test::Titles(Category().List()).indexOf(title));
  }
  // Works the file name out from the channel's ID and the item's enclosure, as the reader names
  // it. The item at place 2 is the one with an enclosure, so its address can be read without a
  // check.
  fs::path PodcastFile() {
    const FeedItem& item = *HarbourItem(2);
    return reader.DataFolder() / ToNarrow(PodcastFileName(1, *item.enclosureUrl, item.mediaKind));
  }

  // The page the current screen shows; none on the list screens.
  HtmlView* Page() {
    // Non-null on the three screens that show a page. CheckEffect depends on this for the text
    // size, which is offered on just those.
    switch (Window().CurrentScreen()) {
      case ScreenId::Welcome:
        return &WelcomeView();
      case ScreenId::Item:
        return &Item().View();
      case ScreenId::Story:
        return &Story().View();
      default:
        return nullptr;
    }
  }

  // The page views of the welcome, item and story screens.
  std::array<HtmlView*, 3> Pages() { return {&WelcomeView(), &Item().View(), &Story().View()}; }

  // The commands of the screen's soft keys and Menu popup, as its menu puts them there.
  QList<int> Offered() {
    // The left soft key stands outside the popup, so its command is put in first. With no key bar
    // or no popup the list has that one entry.
    QList<int> commands{Window().SoftKeyCommands().left};
    if (SoftKeyBar* keys = Window().SoftKeys(); keys && keys->RightPopup())
      CollectCommands(*keys->RightPopup(), commands);
    return commands;
  }

  // Each command starts from a state in which it would change something, on every screen.
  void ArrangeFor(int command) {
    // For the smallest size, level 0, the start is 4; for any other level it is 0. The option and
    // the views are both set, so the screen and the store agree before the command runs.
    if (const int level = LevelOf(command); level >= 0) {
      const int start = StartLevelFor(level);
      Store().Options().TextSize = static_cast<std::uint32_t>(start);
      for (HtmlView* view : Pages()) view->SetZoom(start);
    }
    // Both commands start from newest first, so that not sorting and turning the order round each
    // change the list. Reorder makes the list follow the new settings, so the snapshot taken
    // afterwards already has the starting order.
    if (command == kCommandDoNotSort || command == kCommandSortAscending) {
      Store().view.sortKind = SortKind::ByDate;
      Store().view.sortDirection = SortDirection::Descending;
      Headlines().Reorder();
    }
    // The content does not matter, since the file is only handed to an opener, asked about or
    // looked for by name.
    if (IsPodcastFileCommand(command)) test::WriteFileBytes(PodcastFile(), "episode");
  }

  // Everything a command could change, one line each.
  QStringList Snapshot() {
    // The lines come in a fixed order for a given set of channels, so two snapshots can be
    // compared as lists and a failure names the first line that differs.
    QStringList lines;
    const auto add = [&lines](const char* name, const auto& value) {
      lines << QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(value);
    };
    add("screen", static_cast<int>(Window().CurrentScreen()));
    add("hidden", Window().IsHidden());
    add("visible", Window().isVisible());
    const AppOptions& options = Store().Options();
    add("options", QStringLiteral("fit %1 cleartype %2 size %3 images %4 bar %5 volume %6")
                       .arg(options.FitToScreen)
                       .arg(options.ClearType)
                       .arg(options.TextSize)
                       .arg(options.ShowImages)
                       .arg(options.AddressBar)
                       .arg(QString::fromStdU16String(options.StorageVolume)));
    add("view", QStringLiteral("filter %1 new channels %2 sort %3 up %4 new headlines %5")
                    .arg(Store().view.categoryFilter)
                    .arg(Store().view.newChannelsOnly)
                    .arg(static_cast<int>(Store().view.sortKind))
                    .arg(static_cast<int>(Store().view.sortDirection))
                    .arg(Store().view.newHeadlinesOnly));
    add("flags", QStringLiteral("open %1 refresh %2 stop %3 podcast %4 stop podcast %5 next %6")
                     .arg(reader.objects->StoreOpen())
                     .arg(reader.objects->Engine().Running())
                     .arg(reader.objects->Engine().StopAsked())
                     .arg(reader.objects->Podcasts().Running())
                     .arg(reader.objects->Podcasts().StopAsked())
                     .arg(Store().nextID));
    for (const auto& category : Store().categories) {
      for (std::size_t index = 0; index < category->ChannelCount(); ++index) {
        const ChannelPtr channel = category->ChannelAt(index);
        // One letter for each item in feed order. With the interview read, Harbour Weekly has the
        // line "channel: Harbour Weekly 3/4 nnrn", so a changed item shows even when the count
        // stays the same.
        QString read;
        for (const auto& item : channel->Items()) read += item->read ? 'r' : 'n';
        add("channel", QStringLiteral("%1 %2/%3 %4")
                           .arg(QString::fromStdU16String(channel->title.value_or(u"")))
                           .arg(channel->NewItemCount())
                           .arg(channel->ItemCount())
                           .arg(read));
      }
    }
    add("category rows", test::Titles(Category().List()).join('|'));
    add("category counts", test::Counts(Category().List()).join('|'));
    add("category selection", Category().SelectedRow());
    const ChannelPtr shown = Headlines().CurrentChannel();
    // 0 stands for no channel, as on a headlines screen that has left its channel.
    add("headlines of", shown ? shown->ID : 0);
    add("headline rows", test::Titles(Headlines().List()).join('|'));
    add("headline selection", Headlines().List().SelectedRow());
    add("item", ItemShown() ? QString::fromStdU16String(*ItemShown()->title) : QString());
    add("story", StoryShown() ? QString::fromStdU16String(*StoryShown()->title) : QString());
    // Point and pixel size are both noted, because a font has just one of them set and reports -1
    // for the other.
    for (HtmlView* view : Pages()) {
      add("page", QStringLiteral("%1 %2 %3 %4")
                      .arg(view->font().pointSizeF())
                      .arg(view->font().pixelSize())
                      .arg(view->font().styleStrategy())
                      .arg(view->Shrinks()));
    }
    // CheckUnchangedApartFromMessages drops this line by its prefix, so the name must stay as it
    // is.
    add("messages", static_cast<int>(reader.messages.shown.size()));
    add("links", static_cast<int>(reader.links.opened.size()));
    add("podcast file", fs::exists(PodcastFile()));
    return lines;
  }

private:
  // The way leads through the headlines and the item for each target screen. The later screens
  // therefore start with the same state: a channel is chosen, the interview has been opened and
  // counts as read, and the other three items are new.
  void GoTo(ScreenId screen) {
    const int harbour = RowOf("Harbour Weekly");
    reader.TapRow(harbour);
    // QCOMPARE returns from this function only and not from the test, so the test asks
    // currentTestFailed once the bench is built.
    QCOMPARE(Window().CurrentScreen(), ScreenId::Headlines);
    Headlines().List().SelectRow(kShownPlace);
    QTest::keyClick(&Headlines().List(), Qt::Key_Return);
    QCOMPARE(Window().CurrentScreen(), ScreenId::Item);
    switch (screen) {
      case ScreenId::Story:
        Window().ShowScreen(ScreenId::Story);
        // The story screen is given the channel and item of the item screen, so both show the same
        // headline. MovesToStory checks that they also move on together.
        Story().ShowStory(Item().CurrentChannel(), Item().CurrentItem());
        break;
      case ScreenId::Headlines:
        Window().ShowScreen(ScreenId::Headlines);
        Headlines().List().SelectRow(kShownPlace);
        break;
      // Welcome is reached by way of the category screen, where the Harbour Weekly row is
      // selected. The channel commands of the category screen act on that row.
      case ScreenId::Category:
      case ScreenId::Welcome:
        Window().ShowScreen(ScreenId::Category);
        Category().List().SelectRow(harbour);
        Window().ShowScreen(screen);
        break;
      // The item screen is already showing.
      default:
        break;
    }
    QCOMPARE(Window().CurrentScreen(), screen);
  }
};

// Category and welcome stay where they are on Back. The command still counts as handled there, so
// RunCommand returns true.
ScreenId ScreenBefore(ScreenId screen) {
  switch (screen) {
    case ScreenId::Headlines:
      return ScreenId::Category;
    case ScreenId::Item:
      return ScreenId::Headlines;
    case ScreenId::Story:
      return ScreenId::Item;
    default:
      return screen;
  }
}

// The list's titles in the order the command leaves them; item 2 was read when the screens opened.
QStringList OrderAfter(int command) {
  // By status the read item comes first and the new ones follow in feed order. Ascending is the
  // by-date list backwards: places 1, 2, 0, 3 become 3, 0, 2, 1.
  switch (command) {
    case kCommandSortByDate:
      return {kFeedOrder[1], kFeedOrder[2], kFeedOrder[0], kFeedOrder[3]};
    case kCommandSortByStatus:
      return {kFeedOrder[2], kFeedOrder[0], kFeedOrder[1], kFeedOrder[3]};
    case kCommandSortAscending:
      return {kFeedOrder[3], kFeedOrder[0], kFeedOrder[2], kFeedOrder[1]};
    default:
      return kFeedOrder;
  }
}

// A command that only asked, and was answered No or cancelled, leaves all as it was.
void CheckUnchangedApartFromMessages(Bench& bench, QStringList before) {
  // Gives timers and queued signals a chance to run, so that an effect that comes a little late is
  // caught too.
  QTest::qWait(20);
  QStringList after = bench.Snapshot();
  const auto isMessages = [](const QString& line) { return line.startsWith("messages:"); };
  // The count of messages has to go from both lists, because asking the question raises it by one.
  before.removeIf(isMessages);
  after.removeIf(isMessages);
  QCOMPARE(after, before);
  // No feed or podcast was asked for since the bench was built, so the question did not start
  // anything in the background.
  QCOMPARE(bench.site.feedRequests.load(), 0);
  QCOMPARE(bench.site.podcastRequests.load(), 0);
}

// The check of one offered command; `before` is the snapshot taken just before it ran.
void CheckEffect(Bench& bench, ScreenId screen, int command, Effect effect,
                 const QStringList& before, const ModalWatch& modals, const QSignalSpy& exits) {
  ChannelStore& store = bench.Store();
  MainWindow& window = bench.Window();
  const QStringList noDialog;
  switch (effect) {
    // The strictest case: the whole snapshot has to match, including the counts of messages and
    // opened links, and no dialog, request or exit may have happened.
    case Effect::Nothing:
      QTest::qWait(20);
      QCOMPARE(bench.Snapshot(), before);
      QCOMPARE(modals.seen, noDialog);
      QCOMPARE(bench.site.feedRequests.load(), 0);
      QCOMPARE(bench.site.podcastRequests.load(), 0);
      QCOMPARE(exits.count(), 0);
      break;
    case Effect::Back:
      QCOMPARE(window.CurrentScreen(), ScreenBefore(screen));
      QCOMPARE(modals.seen, noDialog);
      break;
    // One exit request and no more. The window is gone from view and the store is closed as well.
    case Effect::Closes:
      QCOMPARE(exits.count(), 1);
      QVERIFY(!window.isVisible());
      QVERIFY(!bench.reader.objects->StoreOpen());
      break;
    case Effect::ShowsAbout:
      QCOMPARE(modals.seen, QStringList{"tw::AboutBox"});
      CheckUnchangedApartFromMessages(bench, before);
      break;
    // The wizard was cancelled by ModalWatch, and the category screen is still showing behind it.
    case Effect::RunsWizard:
      QCOMPARE(modals.seen, QStringList{"tw::WizardFrame"});
      QCOMPARE(window.CurrentScreen(), ScreenId::Category);
      break;
    // Cancelling the wizard does not keep the user on the welcome screen.
    case Effect::ContinuesToCategories:
      QCOMPARE(modals.seen, QStringList{"tw::WizardFrame"});
      QCOMPARE(window.CurrentScreen(), ScreenId::Category);
      QVERIFY(bench.reader.objects->StoreOpen());
      break;
    case Effect::SetsTextSize: {
      const int level = LevelOf(command);
      QCOMPARE(store.Options().TextSize, static_cast<std::uint32_t>(level));
      HtmlView& page = *bench.Page();
      const qreal chosen = SizeOf(page);
      // The page shows exactly that level: applying it once more changes nothing, applying the
      // level it started from does.
      page.SetZoom(level);
      QCOMPARE(SizeOf(page), chosen);
      // This leaves the current page at the wrong size, which is why the loop below skips it and
      // compares the others with the size noted before.
      page.SetZoom(StartLevelFor(level));
      QVERIFY(SizeOf(page) != chosen);
      // Every other page shows it too.
      for (HtmlView* other : bench.Pages()) {
        if (other != &page) QCOMPARE(SizeOf(*other), chosen);
      }
      break;
    }
    // The option starts switched on, so one toggle gives 0 and each page stops smoothing its text.
    // The mask picks out that one flag, since a font's style strategy can carry others.
    case Effect::TogglesClearType:
      QCOMPARE(store.Options().ClearType, 0u);
      for (HtmlView* page : bench.Pages()) {
        QCOMPARE(page->font().styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
      }
      break;
    // As with ClearType, one toggle from on to off has to reach the option and all three pages,
    // not just the one on screen.
    case Effect::TogglesFitToScreen:
      QCOMPARE(store.Options().FitToScreen, 0u);
      for (HtmlView* page : bench.Pages()) QVERIFY(!page->Shrinks());
      break;
    // Waits for the first request instead of an exact number, because refreshing all channels asks
    // for several feeds and refreshing one asks for a single feed.
    case Effect::Refreshes:
      QTRY_VERIFY_WITH_TIMEOUT(bench.site.feedRequests > 0, kWaitMs);
      break;
    case Effect::ShowsChannel:
      QCOMPARE(window.CurrentScreen(), ScreenId::Headlines);
      QCOMPARE(bench.Headlines().CurrentChannel(), bench.Harbour());
      break;
    case Effect::AsksToDeleteChannel:
      QCOMPARE(bench.reader.messages.shown.size(), std::size_t{1});
      QCOMPARE(bench.reader.messages.shown.front().text,
               QStringLiteral("Do you want to delete this channel?"));
      // Not answered with Yes: the channel stays.
      CheckUnchangedApartFromMessages(bench, before);
      break;
    // The texts in the count column read new items, then total: "0/4" once all are read and "4/4"
    // once none are. The column is checked as well as the items, since the category list has to
    // follow even when the command came from the headlines.
    case Effect::MarksAll: {
      const bool read = command == kCommandMarkAllRead;
      const ChannelPtr harbour = bench.Harbour();
      QCOMPARE(harbour->NewItemCount(), read ? 0 : 4);
      for (const auto& item : harbour->Items()) QCOMPARE(item->read, read);
      QCOMPARE(bench.Category().List().RowText(bench.RowOf("Harbour Weekly"), 1),
               read ? QStringLiteral("0/4") : QStringLiteral("4/4"));
      break;
    }
    case Effect::MarksItemUnread:
      // The item was opened, and so read, on the way to the screen.
      QVERIFY(!bench.HarbourItem(kShownPlace)->read);
      // The other three items were new already, so the one marked here brings the count from 3 to
      // 4.
      QCOMPARE(bench.Harbour()->NewItemCount(), 4);
      QCOMPARE(bench.Category().List().RowText(bench.RowOf("Harbour Weekly"), 1),
               QStringLiteral("4/4"));
      break;
    case Effect::ShowsProperties:
      // Cancelled: nothing else happens, on the headlines screen no podcast download either.
      QCOMPARE(modals.seen, QStringList{"tw::ChannelPropertiesDialog"});
      CheckUnchangedApartFromMessages(bench, before);
      break;
    case Effect::ShowsOptions:
      QCOMPARE(modals.seen, QStringList{"tw::OptionsDialog"});
      CheckUnchangedApartFromMessages(bench, before);
      break;
    // In the category list Harbour Weekly stands between the two others, with Coastal Weather
    // above and Regatta Results below.
    case Effect::MovesToChannel:
      QCOMPARE(window.CurrentScreen(), ScreenId::Headlines);
      QCOMPARE(bench.Headlines().CurrentChannel()->title,
               OptionalText(command == kCommandPreviousChannel ? u"Coastal Weather"
                                                               : u"Regatta Results"));
      break;
    // The interview at place 2 has been read, so it drops out of the list and the three new
    // headlines stay in feed order.
    case Effect::TogglesNewHeadlinesOnly:
      QVERIFY(store.view.newHeadlinesOnly);
      QCOMPARE(test::Titles(bench.Headlines().List()),
               (QStringList{kFeedOrder[0], kFeedOrder[1], kFeedOrder[3]}));
      break;
    case Effect::Sorts:
      QCOMPARE(store.view.sortKind, command == kCommandSortByDate      ? SortKind::ByDate
                                    : command == kCommandSortByStatus  ? SortKind::ByStatus
                                    : command == kCommandSortAscending ? SortKind::ByDate
                                                                       : SortKind::None);
      // Not sorting leaves the direction alone, and ArrangeFor had set it to descending, so that
      // is expected here too.
      QCOMPARE(store.view.sortDirection, command == kCommandSortAscending
                                             ? SortDirection::Ascending
                                             : SortDirection::Descending);
      QCOMPARE(test::Titles(bench.Headlines().List()), OrderAfter(command));
      break;
    case Effect::DownloadsPodcast:
      QTRY_VERIFY_WITH_TIMEOUT(bench.site.podcastRequests > 0, kWaitMs);
      // The request is counted before the content has been sent, so the file needs a wait of its
      // own.
      QTRY_VERIFY_WITH_TIMEOUT(fs::exists(bench.PodcastFile()), kWaitMs);
      break;
    // ArrangeFor wrote the file, so it is opened from the disk as a local address and nothing has
    // to be downloaded.
    case Effect::PlaysPodcast:
      QCOMPARE(bench.reader.links.opened.size(), std::size_t{1});
      QCOMPARE(bench.reader.links.opened.front(),
               QUrl::fromLocalFile(QString::fromStdString(bench.PodcastFile().string())));
      QVERIFY(!window.IsHidden());
      break;
    case Effect::AsksWhereToCopyPodcast:
      QCOMPARE(modals.seen, QStringList{"tw::SaveAsDialog"});
      CheckUnchangedApartFromMessages(bench, before);
      break;
    case Effect::AsksToDeletePodcast:
      QCOMPARE(bench.reader.messages.shown.size(), std::size_t{1});
      QCOMPARE(bench.reader.messages.shown.front().text,
               QString::fromStdU16String(ResourceString(StringId::DeletePodcastQuestion)));
      CheckUnchangedApartFromMessages(bench, before);
      break;
    case Effect::MovesToNews: {
      // From place 2 this is 1 or 3, and the feed has both, so neither command is at an end of the
      // list.
      const int place = command == kCommandPreviousNews ? kShownPlace - 1 : kShownPlace + 1;
      QCOMPARE(window.CurrentScreen(), ScreenId::Item);
      QCOMPARE(bench.ItemShown(), bench.HarbourItem(place));
      // Moving to an item counts as opening it, so the neighbour becomes read.
      QVERIFY(bench.HarbourItem(place)->read);
      break;
    }
    case Effect::ReadsStoryOffline:
      QCOMPARE(window.CurrentScreen(), ScreenId::Story);
      QCOMPARE(bench.StoryShown(), bench.HarbourItem(kShownPlace));
      QVERIFY(bench.Story().View().toPlainText().contains("The whole interview."));
      break;
    case Effect::MovesToStory: {
      const int place = command == kCommandPreviousStory ? kShownPlace - 1 : kShownPlace + 1;
      QCOMPARE(window.CurrentScreen(), ScreenId::Story);
      // The item screen moves along in the background, so going back from the new story shows the
      // item that belongs to it.
      QCOMPARE(bench.ItemShown(), bench.HarbourItem(place));
      QCOMPARE(bench.StoryShown(), bench.HarbourItem(place));
      break;
    }
    case Effect::ReadsStoryOnline:
      QCOMPARE(bench.reader.links.opened.size(), std::size_t{1});
      // The item's link pointed to the fixture's host and was moved to the local server with the
      // rest of the file.
      QCOMPARE(bench.reader.links.opened.front(),
               QUrl(QString::fromStdString(bench.site.Url("/harbour/interview"))));
      QVERIFY(!window.IsHidden());
      break;
  }
}

bool IsGlobal(int command) {
  for (const GlobalCommand& global : kGlobalCommands) {
    if (global.command == command) return true;
  }
  return false;
}

}  // namespace

class CommandTableTest : public QObject {
  Q_OBJECT

private slots:
  void everyCommandOnEveryScreen_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<Effect>("effect");
    // The row name is made of the command number, the screen and the effect. As the pairs differ,
    // so do the names, and one row can be run on its own.
    const auto row = [](int command, ScreenId screen, Effect effect) {
      QTest::addRow("%d on %s: %s", command, NameOf(screen), NameOf(effect))
          << command << screen << effect;
    };
    for (const GlobalCommand& global : kGlobalCommands) {
      for (const ScreenId screen : kScreens) row(global.command, screen, global.effect);
    }
    // Collects each command once, in the order of its first offer. kCommandMarkItem is offered on
    // two screens but must not get two sets of rows.
    QList<int> commands;
    for (const Offer& offer : kOffers) {
      if (!commands.contains(offer.command)) commands << offer.command;
    }
    for (const int command : commands) {
      for (const ScreenId screen : kScreens) {
        // Starts from Nothing and is replaced if the table has the pair. kCommandMarkItem thus
        // gets its effect on the headlines and item screens and Nothing on the other three.
        Effect effect = Effect::Nothing;
        for (const Offer& offer : kOffers) {
          if (offer.command == command && offer.screen == screen) effect = offer.effect;
        }
        row(command, screen, effect);
      }
    }
  }

  // Brings up the screen, puts the state where the command would change it, takes a snapshot, runs
  // the command and compares. The steps have to keep this order, or the preparation itself would
  // look like an effect of the command.
  void everyCommandOnEveryScreen() {
    QFETCH(int, command);
    QFETCH(ScreenId, screen);
    QFETCH(Effect, effect);
    Bench bench(screen);
    // A check that failed while the bench was being built ended only the bench's own function.
    // Going on would test the wrong screen.
    if (QTest::currentTestFailed()) return;
    bench.ArrangeFor(command);
    // A screen offers on its soft keys and Menu popup exactly the commands it acts on.
    if (!IsGlobal(command)) QCOMPARE(bench.Offered().contains(command), effect != Effect::Nothing);
    const QStringList before = bench.Snapshot();
    QSignalSpy exits(&bench.Window(), &MainWindow::exitRequested);

    // Created after the bench, so it notes only the dialogs that the command itself opens.
    ModalWatch modals;
    // The return value has to say whether the screen acted on the command, and it agrees with the
    // table in both directions.
    QCOMPARE(bench.Window().RunCommand(command), effect != Effect::Nothing);
    CheckEffect(bench, screen, command, effect, before, modals, exits);
  }

  // The values are written as 1u and 0u because a value must have exactly the type of its column.
  // Size 9 lies beyond the highest level 4, and the popup must then check the medium size instead
  // of none.
  void pageMenusCheckTheirOptions_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<uint>("fit");
    QTest::addColumn<uint>("clearType");
    QTest::addColumn<uint>("size");
    QTest::addColumn<int>("checkedSize");
    for (const ScreenId screen : {ScreenId::Welcome, ScreenId::Item, ScreenId::Story}) {
      QTest::addRow("%s: both on, smallest", NameOf(screen))
          << screen << 1u << 1u << 0u << kCommandTextSmallest;
      QTest::addRow("%s: both off, largest", NameOf(screen))
          << screen << 0u << 0u << 4u << kCommandTextLargest;
      QTest::addRow("%s: a size out of range reads medium", NameOf(screen))
          << screen << 1u << 0u << 9u << kCommandTextMedium;
    }
  }

  // The popup reads the options as it opens, on each screen that shows a page.
  void pageMenusCheckTheirOptions() {
    QFETCH(ScreenId, screen);
    QFETCH(uint, fit);
    QFETCH(uint, clearType);
    QFETCH(uint, size);
    QFETCH(int, checkedSize);
    Bench bench(screen);
    // The options change after the window has opened and no command is run. The check marks can be
    // right only if they are read when the popup is about to show, which MenuText brings about.
    AppOptions& options = bench.Store().Options();
    options.FitToScreen = fit;
    options.ClearType = clearType;
    options.TextSize = size;
    // MenuText leaves these alone when it finds no item. Starting from false makes the first check
    // of `enabled` fail in that case.
    bool enabled = false;
    bool checked = false;
    if (screen == ScreenId::Welcome) {
      // The welcome screen's menu has no such item, so the text comes back empty.
      QCOMPARE(bench.reader.MenuText(kCommandFitToScreen), QString());
    } else {
      QCOMPARE(bench.reader.MenuText(kCommandFitToScreen, &enabled, &checked),
               QStringLiteral("Fit to Screen"));
      QVERIFY(enabled);
      QCOMPARE(checked, fit != 0);
    }
    bench.reader.MenuText(kCommandClearType, &enabled, &checked);
    QVERIFY(enabled);
    QCOMPARE(checked, clearType != 0);
    // Goes through the whole group, so it also proves that no second size is checked.
    for (const int command : kTextSizeCommands) {
      QVERIFY(!bench.reader.MenuText(command, &enabled, &checked).isEmpty());
      QVERIFY(enabled);
      QCOMPARE(checked, command == checkedSize);
    }
  }

  // The feed has four items, so places 0 and 3 are its ends. At each end one direction is greyed
  // and the other has to stay open.
  void storyMenuGreysItsEnds_data() {
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::newRow("first item") << 0 << false << true;
    QTest::newRow("last item") << 3 << true << false;
  }

  void storyMenuGreysItsEnds() {
    QFETCH(int, place);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    Bench bench(ScreenId::Story);
    // The item screen is put on the same place first, so the two screens agree as they do when the
    // story is reached from an item.
    bench.Item().ShowItem(bench.Harbour(), bench.Harbour()->KeyOfItem(place));
    bench.Story().ShowStory(bench.Harbour(), bench.Harbour()->KeyOfItem(place));
    bool enabled = false;
    bench.reader.MenuText(kCommandPreviousStory, &enabled);
    QCOMPARE(enabled, previous);
    bench.reader.MenuText(kCommandNextStory, &enabled);
    QCOMPARE(enabled, next);
    QVERIFY(bench.reader.MenuText(kCommandReadStoryOnline, &enabled).size() > 0);
    QVERIFY(enabled);
  }

  // The popup takes the item out as it opens when the channel does not download stories. It does
  // not put it back itself; the item returns when the screen is shown again and its menu is set up
  // anew.
  void readStoryOfflineLeavesTheItemMenuUntilTheMenuIsPutBack() {
    // An item screen that has never shown an item.
    {
      test::Reader reader;
      reader.Open();
      reader.Window().ShowScreen(ScreenId::Item);
      QCOMPARE(reader.MenuText(kCommandReadStoryOffline), QString());
      QCOMPARE(reader.MenuText(kCommandReadStoryOnline), QStringLiteral("Read Story Online"));
    }
    Bench bench(ScreenId::Item);
    QCOMPARE(bench.reader.MenuText(kCommandReadStoryOffline), QStringLiteral("Read Story Offline"));
    // Changed directly in the channel, while the item screen stays in front, so the next opening
    // of the popup is the first to notice it.
    bench.Harbour()->dwnldStories = false;
    QCOMPARE(bench.reader.MenuText(kCommandReadStoryOffline), QString());
    // Gone for as long as the screen stays.
    bench.Harbour()->dwnldStories = true;
    QCOMPARE(bench.reader.MenuText(kCommandReadStoryOffline), QString());
    // Leaving the item screen and coming back is what restores the item, since the flag has
    // already been true again for one opening of the popup.
    bench.Window().ShowScreen(ScreenId::Story);
    bench.Window().ShowScreen(ScreenId::Item);
    QCOMPARE(bench.reader.MenuText(kCommandReadStoryOffline), QStringLiteral("Read Story Offline"));
  }

  // With Beta read, the rows are Alpha and Gamma. Gamma has taken Beta's row, so Alpha is the
  // previous channel and Gamma the next. With Alpha read, Beta has taken the top row: there is no
  // previous channel, and the next is Beta itself, not Gamma.
  void channelNeighboursUnderNewChannelsOnly_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<QString>("nextChannel");
    QTest::newRow("the middle channel read to the end") << "Beta" << true << "Gamma";
    QTest::newRow("the first channel read to the end") << "Alpha" << false << "Beta";
  }

  // The shown channel's row leaves the list once its last new item is read; the neighbours are
  // then those of the row that took its place.
  void channelNeighboursUnderNewChannelsOnly() {
    QFETCH(QString, shown);
    QFETCH(bool, previous);
    QFETCH(QString, nextChannel);
    test::Reader reader;
    // The last argument switches on the filter that lists only channels with new items. The three
    // start with 2, 3 and 1 new items, so they are all listed at first.
    reader.WriteChannelsFile(test::ChannelsOpml(
        test::CategoryOutline(
            "News",
            test::ChannelOutline({.id = 1, .title = "Alpha", .items = 2, .newItems = 2}) +
                test::ChannelOutline({.id = 2, .title = "Beta", .items = 3, .newItems = 3}) +
                test::ChannelOutline({.id = 3, .title = "Gamma", .items = 1, .newItems = 1})),
        -1, true));
    // The stored feeds have as many items as the outlines announce, and none is marked read, so
    // the counts still agree once a channel is loaded.
    reader.WriteStoredFeed(1, test::RssFeed("Alpha", 2));
    reader.WriteStoredFeed(2, test::RssFeed("Beta", 3));
    reader.WriteStoredFeed(3, test::RssFeed("Gamma", 1));
    reader.Open();
    reader.TapRow(static_cast<int>(test::Titles(reader.Category().List()).indexOf(shown)));
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Headlines);
    // The command is given on the headlines screen and empties the channel of new items. The next
    // check shows that its row has left the category list while its headlines are still in front.
    QVERIFY(reader.Window().RunCommand(kCommandMarkAllRead));
    QVERIFY(!test::Titles(reader.Category().List()).contains(shown));

    bool enabled = false;
    reader.MenuText(kCommandPreviousChannel, &enabled);
    QCOMPARE(enabled, previous);
    reader.MenuText(kCommandNextChannel, &enabled);
    QVERIFY(enabled);
    // Runs the command as well as looking at its menu item, because the channel it lands on tells
    // whether the row that moved up was skipped.
    reader.Window().RunCommand(kCommandNextChannel);
    QCOMPARE(reader.Window().CurrentScreen(), ScreenId::Headlines);
    QCOMPARE(QString::fromStdU16String(*reader.objects->Headlines().CurrentChannel()->title),
             nextChannel);
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::CommandTableTest)
#include "CommandTableTest.moc"
