/*
 * Puts off making a page view until Get is first called. Steps and the latest options wait here
 * until then, run once on the new view, and afterwards go straight to it.
 */
#include "LazyHtmlView.h"

#include <QWidget>
#include <utility>

#include "AppOptions.h"
#include "HtmlView.h"

namespace tw {

LazyHtmlView::LazyHtmlView(int controlId, QWidget& screen)
    : controlId_(controlId), screen_(screen) {}

HtmlView& LazyHtmlView::Get() const {
  if (view_) return *view_;
  view_ = new HtmlView(controlId_, &screen_);
  // The view is already stored, so a step that calls Get or WhenMade reaches it instead of making
  // a second one.
  for (const Step& step : std::exchange(waiting_, {})) step(*view_);
  if (const Step options = std::exchange(options_, {})) options(*view_);
  // A child made while its screen is hidden shows with the screen; on a shown one, at once.
  if (screen_.isVisible()) view_->show();
  return *view_;
}

LazyHtmlView::Step ApplyingViewOptions(const AppOptions& options) {
  return [zoom = static_cast<int>(options.TextSize), shrink = options.FitToScreen != 0,
          clearType = options.ClearType != 0](HtmlView& view) {
    view.SetZoom(zoom);
    view.SetShrink(shrink);
    view.SetClearType(clearType);
  };
}

void LazyHtmlView::WhenMade(Step step) {
  if (view_) {
    step(*view_);
  } else {
    waiting_.push_back(std::move(step));
  }
}

void LazyHtmlView::SetOptions(Step options) {
  if (view_) {
    options(*view_);
  } else {
    options_ = std::move(options);
  }
}

}  // namespace tw
