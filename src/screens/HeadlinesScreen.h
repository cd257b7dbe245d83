#pragma once

// The headlines of the channel being read. For now an empty list.

#include <QWidget>

class QListWidget;

namespace tw {

class HeadlinesScreen : public QWidget {
  Q_OBJECT

public:
  explicit HeadlinesScreen(QWidget* parent = nullptr);

private:
  QListWidget* list_;
};

}  // namespace tw
