#pragma once

// The stored story of an item. For now an empty page.

#include <QWidget>

class QTextBrowser;

namespace tw {

class StoryScreen : public QWidget {
  Q_OBJECT

public:
  explicit StoryScreen(QWidget* parent = nullptr);

private:
  QTextBrowser* page_;
};

}  // namespace tw
