#pragma once

// The first screen of a new user: the logo and a short welcome in a page view, and the way on to
// the first channels, the Continue soft key or, on a Pocket PC without soft keys, a Continue
// button under the page.

#include <QWidget>

#include "LazyHtmlView.h"
#include "PageScreen.h"
#include "Platform.h"

class QPushButton;

namespace tw {

class HtmlView;
struct AppOptions;

inline constexpr int kWelcomeViewId = 102;

class WelcomeScreen : public QWidget, public PageScreen {
  Q_OBJECT

public:
  explicit WelcomeScreen(QWidget* parent = nullptr);

  // The device decides between the button and the sentence that points at the soft key; the
  // options give the view its text size, fit to screen and ClearType.
  void Prepare(const Platform& platform, const AppOptions& options);
  void ApplyViewOptions(const AppOptions& options) override;

  HtmlView& PageView() override { return view_.Get(); }
  // None on a device with soft keys.
  QPushButton* ContinueButton() const { return button_; }
  // The logo the page shows; 0 before the page was first shown.
  int LogoBitmap() const { return logo_; }

signals:
  // The Continue button was pressed.
  void ContinueChosen();

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void ShowPageIfStale();
  void Layout();
  int ScreenWidth() const;

  LazyHtmlView view_;
  QPushButton* button_ = nullptr;
  Platform platform_;
  int logo_ = 0;
  bool pageStale_ = true;
};

}  // namespace tw
