#include "WelcomeScreen.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "BundledResources.h"
#include "Resources.h"

namespace tw {

namespace {

constexpr int kTitleString = 102;
constexpr int kWelcomeString = 40258;
constexpr int kContinueString = 40259;
constexpr int kLogoBitmap = 1051;

QString Text(int id) { return QString::fromStdU16String(ResourceString(id)); }

}  // namespace

WelcomeScreen::WelcomeScreen(QWidget* parent) : QWidget(parent), page_(new QTextBrowser(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page_);
  page_->setFrameShape(QFrame::NoFrame);
  page_->setOpenLinks(false);
  // The large logo is as wide as a 240-pixel screen: no margin, so it fits without scrolling.
  page_->document()->setDocumentMargin(0);
  // The welcome text names its picture "tw_logo.bmp"; the document answers that name itself.
  page_->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("tw_logo.bmp")),
                                 ResourceBitmap(kLogoBitmap));
  QString welcome = Text(kWelcomeString);
  welcome.replace(QStringLiteral("%s"), Text(kTitleString));
  page_->setHtml(welcome + Text(kContinueString));
  setFocusProxy(page_);
}

}  // namespace tw
