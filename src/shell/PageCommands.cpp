#include "PageCommands.h"

#include <array>
#include <cstddef>

#include "AppObjects.h"
#include "ChannelStore.h"
#include "CommandDispatcher.h"
#include "CommandIds.h"
#include "HtmlView.h"
#include "MainWindow.h"
#include "PageScreen.h"

namespace tw {

namespace {

constexpr std::array<ScreenId, 3> kPageScreens = {ScreenId::Welcome, ScreenId::Item,
                                                  ScreenId::Story};
constexpr std::uint32_t kMediumText = 2;

HtmlView* PageOf(const MainWindow& window) {
  PageScreen* page = PageScreenOf(window.ScreenWindow(window.CurrentScreen()));
  return page ? &page->PageView() : nullptr;
}

}  // namespace

MenuStates PageMenuStates(const AppOptions& options) {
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

void AddPageCommands(const ScreenCommandContext& context) {
  MainWindow& window = context.window;
  AppOptions& options = context.objects.Store().Options();
  for (const ScreenId screen : kPageScreens) {
    for (std::size_t size = 0; size < std::size(kTextSizeCommands); ++size) {
      context.commands.Add(kTextSizeCommands[size], screen, [&window, &options, size] {
        options.TextSize = static_cast<std::uint32_t>(size);
        if (HtmlView* page = PageOf(window)) page->SetZoom(static_cast<int>(size));
      });
    }
    context.commands.Add(kCommandClearType, screen, [&window, &options] {
      options.ClearType = options.ClearType ? 0 : 1;
      if (HtmlView* page = PageOf(window)) page->SetClearType(options.ClearType != 0);
    });
    // The welcome screen does not offer Fit to Screen.
    if (screen != ScreenId::Welcome) {
      context.commands.Add(kCommandFitToScreen, screen, [&window, &options] {
        options.FitToScreen = options.FitToScreen ? 0 : 1;
        if (HtmlView* page = PageOf(window)) page->SetShrink(options.FitToScreen != 0);
      });
    }
    context.menuStates.Add(screen, [&options] { return PageMenuStates(options); });
  }
}

}  // namespace tw
