#pragma once

// A screen whose content is one HTML page view (the welcome, item and story screens). The text
// size, Fit to Screen and ClearType commands reach the views of all of them, whichever screen
// they are chosen on.

namespace tw {

class HtmlView;
struct AppOptions;

class PageScreen {
public:
  virtual ~PageScreen() = default;

  virtual HtmlView& PageView() = 0;
  // Text size, fit to screen and ClearType as the options say now.
  virtual void ApplyViewOptions(const AppOptions& options) = 0;
};

}  // namespace tw
