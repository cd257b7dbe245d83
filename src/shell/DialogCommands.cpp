#include "DialogCommands.h"

#include "AboutBox.h"
#include "AppObjects.h"
#include "CategoryScreen.h"
#include "ChannelFiles.h"
#include "ChannelPropertiesDialog.h"
#include "ChannelStore.h"
#include "CommandDispatcher.h"
#include "CommandIds.h"
#include "DialogContext.h"
#include "HeadlinesScreen.h"
#include "MainWindow.h"
#include "OptionsDialog.h"
#include "PodcastDownload.h"
#include "RefreshEngine.h"

namespace tw {

namespace {

// Whichever way the dialog ended, the channel's row shows the channel as it is now, and so will
// the channels file.
void ShowPropertiesOf(const ChannelPtr& channel, const ScreenCommandContext& context) {
  if (!channel) return;
  ShowChannelProperties(&context.window, *channel, context.platform,
                        OfflineFilesSize(channel->ID, context.objects.Layout()));
  ChannelStore& store = context.objects.Store();
  context.objects.Category().UpdateChannel(*channel, store.view.newChannelsOnly);
  context.objects.Saving().Changed();
}

}  // namespace

DialogContext DialogContextOf(const ScreenCommandContext& context) {
  AppObjects& objects = context.objects;
  // The stored feeds that a save is writing take moments: they are waited for, not refused.
  const auto workersRunning = [&objects] {
    objects.Saving().FinishWrites();
    return objects.Engine().Busy() || objects.Podcasts().Running();
  };
  return {objects.Store(),  objects.Layout(), context.messages,
          context.platform, workersRunning,   &objects.DataFolderLock()};
}

void AddDialogCommands(const ScreenCommandContext& context) {
  CommandDispatcher& commands = context.commands;
  commands.AddGlobal(kCommandAbout,
                     [context] { ShowAboutBox(&context.window, DialogContextOf(context)); });
  commands.Add(kCommandOptions, ScreenId::Category, [context] {
    ShowOptions(&context.window, DialogContextOf(context));
    // The automatic updates and their interval are kept in the channels file.
    context.objects.Saving().Changed();
  });
  commands.Add(kCommandChannelProperties, ScreenId::Category, [context] {
    ShowPropertiesOf(context.objects.Category().SelectedChannel(), context);
  });
  commands.Add(kCommandChannelProperties, ScreenId::Headlines, [context] {
    ShowPropertiesOf(context.objects.Headlines().CurrentChannel(), context);
  });
}

}  // namespace tw
