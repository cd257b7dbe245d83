#include "StoryScreen.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace tw {

StoryScreen::StoryScreen(QWidget* parent) : QWidget(parent), page_(new QTextBrowser(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page_);
  page_->setFrameShape(QFrame::NoFrame);
  setFocusProxy(page_);
}

}  // namespace tw
