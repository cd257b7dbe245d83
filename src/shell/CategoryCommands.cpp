#include "CategoryCommands.h"

#include <QPointer>
#include <filesystem>
#include <memory>
#include <optional>

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelFiles.h"
#include "ChannelOpening.h"
#include "CommandDispatcher.h"
#include "CommandIds.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Platform.h"
#include "QtRefreshObserver.h"
#include "ReadMarks.h"
#include "RefreshCompletions.h"
#include "RefreshEngine.h"
#include "Resources.h"
#include "SaveSchedule.h"
#include "ScreenCompletions.h"
#include "ShownChannels.h"
#include "StorageLayout.h"
#include "WaitCursor.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

// A channel that holds no items keeps its read marks in its stored feed, and they are changed
// there. While a refresh rewrites that feed, or when it cannot be rewritten now (a full disk), the
// stored items are read in and marked instead: the refresh's result carries the marks over, or a
// later save writes them. A channel never downloaded has nothing to mark.
void MarkAllOf(Channel& channel, bool read, AppObjects& objects) {
  StorageLayout& layout = objects.Layout();
  if (channel.Items().empty() && StoredFeedExists(channel, layout)) {
    const std::optional<fs::path> storedFeed =
        ConfinedDataPath(layout, channel.ID, channel.storedFeedName);
    if (!storedFeed) return;
    const std::optional<bool> marked = objects.Engine().WhileNotRefreshing(
        channel.ID, [&] { return MarkStoredFeed(channel, *storedFeed, read); });
    if (marked.value_or(false)) return;
    ReadStoredFeedOf(channel, layout);
  }
  if (!channel.Items().empty()) channel.MarkAllItems(read);
}

// The engine outlives the window, so a refresh may end after the screens it would show are gone.
RefreshCompletion WhileWindowLives(RefreshCompletion completion, QPointer<MainWindow> window) {
  return [completion = std::move(completion), window](const ChannelPtr& channel) {
    if (window) completion(channel);
  };
}

class CategoryCommands {
public:
  explicit CategoryCommands(const ScreenCommandContext& context)
      : window_(context.window),
        objects_(context.objects),
        messages_(context.messages),
        completions_(context.window, context.objects) {}

  void OpenChannel();
  void StopOrRefreshAll();
  void DownloadChannel();
  void DeleteChannel();
  void MarkAll(bool read);
  void TimerTick();

private:
  ChannelStore& Store() { return objects_.Store(); }
  CategoryScreen& Screen() { return objects_.Category(); }

  MainWindow& window_;
  AppObjects& objects_;
  MessageBoxes& messages_;
  ScreenCompletions completions_;
};

// A channel that needs its feed downloaded first shows once the download ends; the wait cursor
// stays until then.
void CategoryCommands::OpenChannel() {
  const ChannelPtr channel = Screen().SelectedChannel();
  if (!channel) return;
  const WaitCursor wait;
  if (ReadyToShow(channel, objects_,
                  WhileWindowLives(ShowChannelCompletion(completions_), &window_))) {
    ShowChannelCompletion(completions_)(channel);
  } else {
    completions_.HoldWaitCursor();
  }
}

void CategoryCommands::StopOrRefreshAll() {
  RefreshEngine& engine = objects_.Engine();
  if (engine.Running()) {
    engine.Stop();
  } else {
    engine.RefreshAll(true, Screen().ListedChannels());
  }
}

void CategoryCommands::DownloadChannel() {
  const ChannelPtr channel = Screen().SelectedChannel();
  if (!channel) return;
  objects_.Engine().RefreshChannel(channel, true, {}, SingleRefresh::Anew);
}

// A refresh of the channel may still be writing its files: they are deleted when it ends, and
// until then its ID is not handed out again. A refresh of all channels that has not come to it
// leaves it alone.
void CategoryCommands::DeleteChannel() {
  const int row = Screen().SelectedRow();
  const ChannelPtr channel = Screen().ChannelAt(row);
  if (!channel) return;
  if (messages_.ShowString(&window_, StringId::DeleteChannelQuestion, MessageIcon::Question,
                           MessageButtons::YesNo) != MessageAnswer::Yes) {
    return;
  }
  StorageLayout& layout = objects_.Layout();
  ChannelStore& store = Store();
  RefreshEngine& engine = objects_.Engine();
  SaveSchedule& saving = objects_.Saving();
  store.RemoveChannel(channel.get());
  Screen().RemoveRow(row);
  saving.Changed();
  const RefreshCompletion deleteFiles = [&layout, &store, &engine, &saving,
                                         channel](const ChannelPtr&) {
    // A save may be writing its stored feed, which must not come back after the deletion.
    engine.AwaitWrite(channel->ID);
    DeleteChannelFiles(*channel, layout);
    store.RecomputeNextID();
    saving.Changed();
  };
  if (!objects_.Engine().ChannelLeft(channel->ID, deleteFiles)) deleteFiles(channel);
}

// The save follows at once rather than a moment later: the counts go to the channels file now,
// and the marks of the channels that hold their items to the save's thread.
void CategoryCommands::MarkAll(bool read) {
  const WaitCursor wait;
  for (const ChannelPtr& channel : ShownChannels(Store(), false)) {
    MarkAllOf(*channel, read, objects_);
  }
  Screen().Fill(Store(), Store().view.newChannelsOnly);
  objects_.Saving().SaveNow();
}

void CategoryCommands::TimerTick() {
  if (TimerTickStartsRefresh(Store(), objects_.Engine().Running())) {
    objects_.Engine().RefreshAll(false, Screen().ListedChannels());
  }
}

}  // namespace

MenuStates CategoryMenuStates(bool refreshRunning, bool channelSelected) {
  MenuStates states;
  for (const int command : {kCommandShowChannel, kCommandDownloadChannel, kCommandDeleteChannel,
                            kCommandChannelProperties}) {
    states.push_back(EnabledState(command, channelSelected));
  }
  states.push_back(RelabelledState(
      kCommandRefreshAll, ResourceString(refreshRunning ? StringId::StopRefreshAllLabel
                                                        : StringId::RefreshAllLabel)));
  return states;
}

void AddCategoryCommands(const ScreenCommandContext& context) {
  AppObjects& objects = context.objects;
  CategoryScreen& screen = objects.Category();
  screen.SetSmartphone(context.platform.IsSmartphone);
  // The dispatcher, the signal and the timer handler share the commands; the window owns all three.
  const auto commands = std::make_shared<CategoryCommands>(context);
  const auto add = [&context, commands](int id, void (CategoryCommands::*command)()) {
    context.commands.Add(id, ScreenId::Category, [commands, command] { (*commands.*command)(); });
  };
  add(kCommandRefreshAll, &CategoryCommands::StopOrRefreshAll);
  add(kCommandShowChannel, &CategoryCommands::OpenChannel);
  add(kCommandDownloadChannel, &CategoryCommands::DownloadChannel);
  add(kCommandDeleteChannel, &CategoryCommands::DeleteChannel);
  context.commands.Add(kCommandMarkAllRead, ScreenId::Category,
                       [commands] { commands->MarkAll(true); });
  context.commands.Add(kCommandMarkAllUnread, ScreenId::Category,
                       [commands] { commands->MarkAll(false); });
  QObject::connect(&screen, &CategoryScreen::OpenChannelRequested, &context.window,
                   [commands] { commands->OpenChannel(); });
  context.window.SetAutoUpdateHandler([commands] { commands->TimerTick(); });
  objects.RefreshReports().Attach(&context.window);
  // Whichever screen started the refresh, the user learns wherever they are now that files are
  // missing for want of room.
  MainWindow* window = &context.window;
  MessageBoxes* messages = &context.messages;
  QObject::connect(
      &objects.RefreshReports(), &QtRefreshObserver::filesLackedRoom, window, [window, messages] {
        messages->ShowString(window, StringId::DiskFullFilesNotSaved, MessageIcon::Warning);
      });

  const RefreshEngine& engine = objects.Engine();
  context.menuStates.Add(ScreenId::Category, [&engine, &screen] {
    return CategoryMenuStates(engine.Running(), screen.SelectedRow() >= 0);
  });
}

}  // namespace tw
