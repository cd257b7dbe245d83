#include "WelcomeScreen.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>

#include "AppOptions.h"
#include "BundledResources.h"
#include "HtmlView.h"
#include "Resources.h"
#include "WelcomePage.h"

namespace tw {

namespace {

constexpr QSize kButtonSize(100, 20);
constexpr int kPageMargin = 2;

}  // namespace

WelcomeScreen::WelcomeScreen(QWidget* parent)
    : QWidget(parent), view_(kWelcomeViewId, *this) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  view_.WhenMade([this](HtmlView& view) {
    view.setFrameShape(QFrame::NoFrame);
    // The margins the page's body asks for, which the view does not read from the page itself.
    view.document()->setDocumentMargin(kPageMargin);
    // The page names one picture, and whatever it asks for is the logo for this screen's width.
    view.SetInlineImageSource([this](const QString&) { return ResourceBitmap(logo_); });
    setFocusProxy(&view);
    // The page comes before the button, as on a screen that made both at once.
    if (button_) setTabOrder(&view, button_);
  });
}

void WelcomeScreen::Prepare(const Platform& platform, const AppOptions& options) {
  platform_ = platform;
  view_.WhenMade(ApplyingViewOptions(options));
  if (HasContinueButton(platform_) && !button_) {
    button_ =
        new QPushButton(QString::fromStdU16String(ResourceString(StringId::ContinueLabel)), this);
    button_->resize(kButtonSize);
    button_->show();
    connect(button_, &QPushButton::clicked, this, &WelcomeScreen::ContinueChosen);
  }
  pageStale_ = true;
  ShowPageIfStale();
  Layout();
}

void WelcomeScreen::ApplyViewOptions(const AppOptions& options) {
  view_.SetOptions(ApplyingViewOptions(options));
}

void WelcomeScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ShowPageIfStale();
}

void WelcomeScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  view_.Get();
  ShowPageIfStale();
  Layout();
}

// Most starts never show this screen, so its page is laid out only once it is seen.
void WelcomeScreen::ShowPageIfStale() {
  if (!isVisible() || (!pageStale_ && logo_ == WelcomeLogoBitmap(ScreenWidth()))) return;
  logo_ = WelcomeLogoBitmap(ScreenWidth());
  pageStale_ = false;
  view_.Get().SetContent(WelcomePageHtml(platform_));
}

void WelcomeScreen::Layout() {
  HtmlView* view = view_.IfMade();
  if (!button_) {
    if (view) view->setGeometry(rect());
    return;
  }
  const int h = button_->height();
  const int w = button_->width();
  if (view) view->setGeometry(0, 0, width(), std::max(0, height() - 2 * h));
  button_->move((width() - w) / 2, (2 * height() - 3 * h) / 2);
}

// The phone's screen is the main window here: the screen takes its width.
int WelcomeScreen::ScreenWidth() const { return window()->width(); }

}  // namespace tw
