/*
 * Binds the text size, ClearType and Fit to Screen commands to the welcome, item and story
 * screens, and computes their check marks. A command changes the store's options, then applies
 * them to every view and saves them. The menu state sources read the same options object each time
 * they are asked, so the check marks follow a change without being told of it.
 */
#include "PageCommands.h"

#include <array>
#include <cstddef>

#include "AppObjects.h"
#include "ChannelStore.h"
#include "CommandDispatcher.h"
#include "CommandIds.h"
#include "HeadlinesScreen.h"
#include "ItemScreen.h"
#include "MainWindow.h"
#include "OptionsSaving.h"
#include "StoryScreen.h"
#include "WelcomeScreen.h"

namespace tw {

namespace {

constexpr std::array<ScreenId, 3> kPageScreens = {ScreenId::Welcome, ScreenId::Item,
                                                  ScreenId::Story};
constexpr std::uint32_t kMediumText = 2;

void ApplyToEveryView(AppObjects& objects) {
  const AppOptions& options = objects.Store().Options();
  for (PageScreen* page :
       std::array<PageScreen*, 3>{&objects.Welcome(), &objects.Item(), &objects.Story()}) {
    page->ApplyViewOptions(options);
  }
  objects.Headlines().ApplyViewOptions(options);
}

}  // namespace

MenuStates PageMenuStates(const AppOptions& options) {
  // A level out of range is replaced only for the check mark; the stored option stays as it is.
  // With five sizes, a stored 7 checks the item of level 2.
  const std::uint32_t level =
      options.TextSize < std::size(kTextSizeCommands) ? options.TextSize : kMediumText;
  MenuStates states = {
      CheckedState(kCommandFitToScreen, options.FitToScreen != 0),
      CheckedState(kCommandClearType, options.ClearType != 0),
  };
  for (std::size_t size = 0; size < std::size(kTextSizeCommands); ++size) {
    states.push_back(CheckedState(kTextSizeCommands[size], size == level));
  }
  return states;
}

// The commands and menu sources keep references to the store's options, the message boxes and the
// window, so all of these must outlive them. The first ApplyToEveryView gives the views the stored
// options before any command is run.
void AddPageCommands(const ScreenCommandContext& context) {
  AppObjects& objects = context.objects;
  AppOptions& options = objects.Store().Options();
  MainWindow& window = context.window;
  MessageBoxes& messages = context.messages;
  ApplyToEveryView(objects);
  // A view setting is kept the moment it is chosen, as every option is.
  const auto apply = [&objects, &options, &messages, &window] {
    ApplyToEveryView(objects);
    SaveOptions(options, messages, &window);
  };
  for (const ScreenId screen : kPageScreens) {
    for (std::size_t size = 0; size < std::size(kTextSizeCommands); ++size) {
      // The size and the apply function are captured by value because both are locals that are
      // gone when the command runs.
      context.commands.Add(kTextSizeCommands[size], screen, [&options, apply, size] {
        options.TextSize = static_cast<std::uint32_t>(size);
        apply();
      });
    }
    context.commands.Add(kCommandClearType, screen, [&options, apply] {
      // Any value other than 0 counts as on and turns to 0; 0 turns to 1.
      options.ClearType = options.ClearType ? 0 : 1;
      apply();
    });
    // The welcome screen does not offer Fit to Screen.
    if (screen != ScreenId::Welcome) {
      context.commands.Add(kCommandFitToScreen, screen, [&options, apply] {
        options.FitToScreen = options.FitToScreen ? 0 : 1;
        apply();
      });
    }
    context.menuStates.Add(screen, [&options] { return PageMenuStates(options); });
  }
}

}  // namespace tw
