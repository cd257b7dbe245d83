#include "HeadlinesScreen.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace tw {

HeadlinesScreen::HeadlinesScreen(QWidget* parent) : QWidget(parent), list_(new QListWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  list_->setFrameShape(QFrame::NoFrame);
  setFocusProxy(list_);
}

}  // namespace tw
