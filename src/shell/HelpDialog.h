#pragma once

// The bundled help page in a window of its own. Links inside the page move within it; web and mail
// links leave through OpenLink like every other link of the program.

#include <QDialog>

class QTextBrowser;
class QUrl;

namespace tw {

class UrlOpener;

class HelpDialog : public QDialog {
  Q_OBJECT

public:
  HelpDialog(UrlOpener& opener, QWidget* parent);

  // Shows the page at `url`, a place in the bundled help.
  void ShowPage(const QUrl& url);
  const QTextBrowser& Browser() const { return *browser_; }

private:
  void FollowLink(const QUrl& url);

  UrlOpener& opener_;
  QTextBrowser* browser_;
};

}  // namespace tw
