#pragma once

// A screen's page view, made when it is first needed: when its screen is first laid out to be
// shown, or when the screen first puts something on it. Most starts show the channel list only,
// and the first page view of a process is costly to make (it waits for the fonts). What is asked
// of the view before it exists is done, in the order asked, as soon as it is made.

#include <functional>
#include <vector>

class QWidget;

namespace tw {

class HtmlView;
struct AppOptions;

class LazyHtmlView {
public:
  using Step = std::function<void(HtmlView&)>;

  // The view is made with the size a new child widget has; the screen places it when it is laid
  // out, as it would place a view made with the screen.
  LazyHtmlView(int controlId, QWidget& screen);
  LazyHtmlView(const LazyHtmlView&) = delete;
  LazyHtmlView& operator=(const LazyHtmlView&) = delete;

  // The view, made now if need be.
  HtmlView& Get() const;
  // None before the view is made.
  HtmlView* IfMade() const { return view_; }
  // At once on a made view, else when it is made.
  void WhenMade(Step step);
  // The view options (text size, fit, smoothing), which each setting replaces: at once on a made
  // view, else the last one given when it is made, after the steps that wait.
  void SetOptions(Step options);

private:
  int controlId_;
  QWidget& screen_;
  mutable std::vector<Step> waiting_;
  mutable Step options_;
  // Owned by the screen, as its child.
  mutable HtmlView* view_ = nullptr;
};

// Text size, fit to screen and ClearType as the options are now.
LazyHtmlView::Step ApplyingViewOptions(const AppOptions& options);

}  // namespace tw
