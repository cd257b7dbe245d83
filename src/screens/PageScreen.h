#pragma once

// A screen whose content is one HTML page view (the welcome, item and story screens): the text
// size, Fit to Screen and ClearType commands act on the view of the screen they are chosen on.

class QWidget;

namespace tw {

class HtmlView;

class PageScreen {
public:
  virtual ~PageScreen() = default;

  virtual HtmlView& PageView() = 0;
};

// None for a screen without a page view.
inline PageScreen* PageScreenOf(QWidget* screen) { return dynamic_cast<PageScreen*>(screen); }

}  // namespace tw
