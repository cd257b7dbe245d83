/*
 * Shows help in a text browser whose own link handling is off, so a clicked link reaches
 * FollowLink, which loads it here or hands it on.
 */
#include "HelpDialog.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "OpenLink.h"

namespace tw {

HelpDialog::HelpDialog(UrlOpener& opener, QWidget* parent)
    : QDialog(parent), opener_(opener), browser_(new QTextBrowser(this)) {
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpDialog::FollowLink);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(parent ? parent->size() : QSize(480, 640));
}

void HelpDialog::ShowPage(const QUrl& url) {
  browser_->setSource(url);
  setWindowTitle(browser_->documentTitle());
}

void HelpDialog::FollowLink(const QUrl& url) {
  // A bare "#top" takes the current page's address, so it keeps the qrc scheme and stays in this
  // window.
  const QUrl target = browser_->source().resolved(url);
  if (target.scheme() == u"qrc") {
    ShowPage(target);
  } else {
    OpenLink(target.toString(), opener_);
  }
}

}  // namespace tw
