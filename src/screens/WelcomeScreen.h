#pragma once

// The first screen of a new user: the logo and a short welcome, until the first channels are
// added with Continue.

#include <QWidget>

class QTextBrowser;

namespace tw {

class WelcomeScreen : public QWidget {
  Q_OBJECT

public:
  explicit WelcomeScreen(QWidget* parent = nullptr);

private:
  QTextBrowser* page_;
};

}  // namespace tw
