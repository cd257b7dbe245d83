/*
 * Downloads, plays, copies and deletes the podcast file of the item that is current on the
 * headlines or item screen. One PodcastCommands object serves both screens and is kept alive by
 * the command and menu functions that share it. It remembers no item or file: each call asks the
 * window for the current item and looks its file up again. After a download ends or a file is
 * deleted, ShowFileChanged brings the item's row and page up to date.
 */
#include "PodcastCommands.h"

#include <QUrl>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "AppObjects.h"
#include "ChannelFiles.h"
#include "ChannelStore.h"
#include "CommandDispatcher.h"
#include "CommandIds.h"
#include "DialogCommands.h"
#include "HandOver.h"
#include "HeadlinesScreen.h"
#include "ItemScreen.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PodcastDownload.h"
#include "QtRefreshObserver.h"
#include "RefreshEngine.h"
#include "Resources.h"
#include "SaveAsDialog.h"
#include "StorageNames.h"
#include "Text.h"
#include "UrlOpener.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxProposedName = 259;

// What the podcast file is called and whether it is there; none for an item that has gone or has
// no enclosure.
struct PodcastFile {
  fs::path path;
  bool exists = false;
  std::u16string title;
};

// Also none when the storage layout yields no path for the name. A file not yet downloaded still
// gives a result, with exists false, which is how the menu tells "can be downloaded" from "no
// podcast".
std::optional<PodcastFile> FileOf(const PodcastItem& podcast, StorageLayout& layout) {
  if (!podcast.Present()) return std::nullopt;
  const Channel& channel = *podcast.channel;
  const FeedItem* item = channel.ItemOf(podcast.item);
  if (!item || !item->HasEnclosure()) return std::nullopt;
  const auto path = layout.DataPath(PodcastNameOf(channel, *item));
  if (!path) return std::nullopt;
  return PodcastFile{*path, PodcastExists(channel, *item, layout), item->title.value_or(u"")};
}

// Must be owned by a shared_ptr, since Download hands out a weak pointer to it.
class PodcastCommands : public std::enable_shared_from_this<PodcastCommands> {
public:
  PodcastCommands(const ScreenCommandContext& context, UrlOpener& files)
      : context_(context), files_(files) {}

  PodcastItem Current() const;
  void Download();
  void Play();
  void Copy();
  void Delete();
  MenuStates States() const;

private:
  AppObjects& Objects() const { return context_.objects; }
  std::optional<PodcastFile> PresentFile() const;
  // The item's row, and its page when the item screen shows it, follow the file.
  void ShowFileChanged(const PodcastItem& podcast);

  ScreenCommandContext context_;
  UrlOpener& files_;
};

PodcastItem PodcastCommands::Current() const { return CurrentPodcastItem(context_.window); }

// Looks at the file when the command runs, so Play and Copy do nothing if it has gone since the
// menu was opened.
std::optional<PodcastFile> PodcastCommands::PresentFile() const {
  auto file = FileOf(Current(), Objects().Layout());
  if (!file || !file->exists) return std::nullopt;
  return file;
}

void PodcastCommands::Download() {
  PodcastDownload& podcasts = Objects().Podcasts();
  // The one command both starts and stops. While a download runs it stops that one, even if
  // another item is current by now.
  if (podcasts.Running()) {
    podcasts.Stop();
    return;
  }
  const PodcastItem podcast = Current();
  // The end of a download may be handled after the window has gone, and these commands with it.
  podcasts.Start(podcast.channel, podcast.item,
                 [self = weak_from_this(), podcast](const ChannelPtr&) {
                   if (const auto commands = self.lock()) commands->ShowFileChanged(podcast);
                 });
}

void PodcastCommands::Play() {
  const auto file = PresentFile();
  if (!file) return;
  const QString path = QString::fromStdString(file->path.string());
  HandOver(QUrl::fromLocalFile(path), path, files_, context_);
}

void PodcastCommands::Copy() {
  const auto file = PresentFile();
  if (!file) return;
  // The dot is taken off the extension and put back, so ".mp3" stays ".mp3" and a file without an
  // extension is offered with a bare dot at the end. The 0 is needed there because substr(1) on an
  // empty string throws.
  const std::u16string extension =
      u"." + file->path.extension().u16string().substr(file->path.has_extension() ? 1 : 0);
  std::u16string title = file->title;
  MakeSafeFileName(title);
  // Only the title is shortened, so the extension survives whole: with ".mp3" the title keeps at
  // most 259 - 4 = 255 UTF-16 units. The comparison inside keeps the unsigned subtraction from
  // wrapping; an extension of 259 units or more leaves an empty title.
  if (title.size() + extension.size() > kMaxProposedName) {
    title.resize(kMaxProposedName > extension.size() ? kMaxProposedName - extension.size() : 0);
  }
  const auto target = AskSaveAs(&context_.window, title + extension, DialogContextOf(context_));
  if (!target) return;
  std::error_code error;
  // The error_code overload reports a failure, such as a source deleted while the dialog was open,
  // as a value instead of throwing. A file already at the target is replaced.
  fs::copy_file(file->path, *target, fs::copy_options::overwrite_existing, error);
  if (error) {
    context_.messages.ShowString(&context_.window, StringId::PodcastNotCopied,
                                 MessageIcon::Warning);
  }
}

void PodcastCommands::Delete() {
  if (context_.messages.ShowString(&context_.window, StringId::DeletePodcastQuestion,
                                   MessageIcon::Question,
                                   MessageButtons::YesNo) != MessageAnswer::Yes) {
    return;
  }
  // Item and file are looked up only after the question is answered, so the file's presence is
  // checked as it is then.
  const PodcastItem podcast = Current();
  const auto file = FileOf(podcast, Objects().Layout());
  if (!file || !file->exists) return;
  std::error_code error;
  // A file that went meanwhile is as good as deleted.
  fs::remove(file->path, error);
  // On failure the file is taken to be still there, so neither the row nor the page is touched.
  if (error) {
    context_.messages.Show(&context_.window, DeleteFailureText(error), MessageIcon::Warning);
    return;
  }
  ShowFileChanged(podcast);
}

// Called directly after a deletion and from the download's callback, when the user may have moved
// on. The row is updated if the headlines screen still holds the item's channel, whichever screen
// is current.
void PodcastCommands::ShowFileChanged(const PodcastItem& podcast) {
  AppObjects& objects = Objects();
  if (!podcast.channel) return;
  // The file changed, not the read state: under New Headlines Only an unread headline keeps its
  // row.
  if (objects.Headlines().CurrentChannel() == podcast.channel) {
    objects.Headlines().UpdateItem(podcast.item, false);
  }
  ItemScreen& item = objects.Item();
  // The page is shown again only if the item screen is current with this very item; otherwise the
  // end of a download would replace what the user is reading.
  if (context_.window.CurrentScreen() != ScreenId::Item ||
      item.CurrentChannel() != podcast.channel || item.CurrentItem() != podcast.item) {
    return;
  }
  // The channel may have dropped the item while the download ran.
  if (podcast.channel->ItemOf(podcast.item)) item.ShowItem(podcast.channel, podcast.item);
}

// podcastRunning is true for a download of any item, which matches Download: the command stops
// whichever one is running.
MenuStates PodcastCommands::States() const {
  const auto file = FileOf(Current(), Objects().Layout());
  return PodcastMenuStates({.refreshRunning = Objects().Engine().Running(),
                            .hasPodcast = file.has_value(),
                            .fileExists = file && file->exists,
                            .podcastRunning = Objects().Podcasts().Running()});
}

}  // namespace

// Gives an empty item on other screens and when no headline is selected. qobject_cast yields null
// for a null or differently typed window, so that case ends the same way.
PodcastItem CurrentPodcastItem(const MainWindow& window) {
  const ScreenId screen = window.CurrentScreen();
  QWidget* shown = window.ScreenWindow(screen);
  switch (screen) {
    case ScreenId::Headlines:
      if (const auto* headlines = qobject_cast<HeadlinesScreen*>(shown)) {
        if (const std::optional<ItemKey> item = headlines->SelectedItem()) {
          return {headlines->CurrentChannel(), *item};
        }
      }
      return {};
    case ScreenId::Item:
      if (const auto* item = qobject_cast<ItemScreen*>(shown)) {
        return {item->CurrentChannel(), item->CurrentItem()};
      }
      return {};
    default:
      return {};
  }
}

QString DeleteFailureText(const std::error_code& error) {
  const int code = error.value();
  // On POSIX systems std::filesystem reports errno values, which these are. The four that mean
  // access was denied or the file is busy get the "in use" text; any other, such as EIO, gets the
  // general one.
  const bool held = code == EACCES || code == EPERM || code == EBUSY || code == ETXTBSY;
  return QString::fromStdU16String(
      ResourceString(held ? StringId::PodcastInUse : StringId::PodcastNotDeleted));
}

// For an item with a podcast and no refresh running: without a file only Download is enabled; with
// the file only Play, Copy and Delete are; during a download only the first item is, labelled as
// Stop, even if the file exists. A running refresh, or an item without a podcast, greys all four.
MenuStates PodcastMenuStates(const PodcastMenuFacts& facts) {
  const bool usable = !facts.refreshRunning && facts.hasPodcast;
  const StringId label =
      facts.podcastRunning ? StringId::StopDownloadLabel : StringId::DownloadPodcastLabel;
  const bool fileUsable = usable && facts.fileExists && !facts.podcastRunning;
  MenuItemState download =
      EnabledState(kCommandDownloadPodcast, usable && (facts.podcastRunning || !facts.fileExists));
  download.text = ResourceString(label);
  MenuStates states = {download};
  for (const int command : {kCommandPlayPodcast, kCommandCopyPodcast, kCommandDeletePodcast}) {
    states.push_back(EnabledState(command, fileUsable));
  }
  return states;
}

void AddPodcastCommands(const ScreenCommandContext& context, UrlOpener& files) {
  const auto commands = std::make_shared<PodcastCommands>(context, files);
  // The download was the user's own request, so its failure is said wherever they are now.
  MainWindow* window = &context.window;
  MessageBoxes* messages = &context.messages;
  // With the window as context object, Qt drops the connection when the window is destroyed, so
  // the captured pointer is never used after that. The message boxes must live as long as the
  // window.
  QObject::connect(&context.objects.RefreshReports(), &QtRefreshObserver::podcastFailed, window,
                   [window, messages](const QString& text) {
                     messages->Show(window, text, MessageIcon::Warning);
                   });
  // Both screens share the same functions; which item is meant is settled when one runs, from the
  // window's current screen.
  for (const ScreenId screen : {ScreenId::Headlines, ScreenId::Item}) {
    context.commands.Add(kCommandDownloadPodcast, screen, [commands] { commands->Download(); });
    context.commands.Add(kCommandPlayPodcast, screen, [commands] { commands->Play(); });
    context.commands.Add(kCommandCopyPodcast, screen, [commands] { commands->Copy(); });
    context.commands.Add(kCommandDeletePodcast, screen, [commands] { commands->Delete(); });
    context.menuStates.Add(screen, [commands] { return commands->States(); });
  }
}

}  // namespace tw
