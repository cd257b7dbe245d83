#include "WelcomeCommands.h"

#include "AppObjects.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "MainWindow.h"
#include "WelcomeScreen.h"

namespace tw {

void AddWelcomeCommands(const ScreenCommandContext& context) {
  WelcomeScreen& welcome = context.objects.Welcome();
  welcome.Prepare(context.platform, context.objects.Store().Options());
  MainWindow& window = context.window;
  // Posted, so that the button has finished its click before the wizard takes over.
  QObject::connect(
      &welcome, &WelcomeScreen::ContinueChosen, &window,
      [&window] { window.RunCommand(kCommandContinue); }, Qt::QueuedConnection);
}

}  // namespace tw
