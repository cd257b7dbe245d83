#pragma once

// The page of one item. For now an empty page.

#include <QWidget>

class QTextBrowser;

namespace tw {

class ItemScreen : public QWidget {
  Q_OBJECT

public:
  explicit ItemScreen(QWidget* parent = nullptr);

private:
  QTextBrowser* page_;
};

}  // namespace tw
