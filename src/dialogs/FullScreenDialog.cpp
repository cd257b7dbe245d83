#include "FullScreenDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "CommandIds.h"
#include "MenuLibrary.h"
#include "Resources.h"
#include "SoftKeyBar.h"

namespace tw {

namespace {

bool HasSoftKeys(FullScreenDialog::SoftKeys softKeys, const Platform& platform) {
  return softKeys == FullScreenDialog::SoftKeys::Always || platform.IsSmartphone ||
         platform.PlatformKind == PlatformKind::Desktop;
}

}  // namespace

FullScreenDialog::FullScreenDialog(const QString& caption, int softKeyBar, SoftKeys softKeys,
                                   BackKey backKey, const Platform& platform, QWidget* owner)
    : QDialog(owner),
      platform_(platform),
      backKey_(backKey),
      layout_(new QVBoxLayout(this)) {
  setWindowTitle(caption);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  if (HasSoftKeys(softKeys, platform_)) {
    // The bar reads its keys from the menu tables; the library goes with the dialog.
    auto* menus = new MenuLibrary(MenuResources::Embedded(), this);
    softKeys_ = SoftKeyBar::Create(softKeyBar, *menus, this);
  }
  if (softKeys_) {
    connect(softKeys_, &SoftKeyBar::commandChosen, this, &FullScreenDialog::RunCommand);
    layout_->addWidget(softKeys_);
  } else {
    AddDoneButton();
  }
  // The phone's shell sizes every dialog to the full screen; the owner's window is that screen.
  if (owner) setGeometry(owner->window()->geometry());
}

void FullScreenDialog::SetBody(QWidget* body) {
  const int place = softKeys_ ? layout_->indexOf(softKeys_) : layout_->count();
  layout_->insertWidget(place, body, 1);
}

// The Pocket PC's title bar carries an OK button that ends the dialog as Done does.
void FullScreenDialog::AddDoneButton() {
  auto* strip = new QHBoxLayout;
  strip->setContentsMargins(2, 2, 2, 2);
  strip->addStretch(1);
  auto* done = new QPushButton(QString::fromStdU16String(ResourceString(StringId::OkLabel)), this);
  done->setObjectName(QStringLiteral("doneButton"));
  done->setAutoDefault(false);
  connect(done, &QPushButton::clicked, this, [this] { RunCommand(kCommandClose); });
  strip->addWidget(done);
  layout_->addLayout(strip);
}

void FullScreenDialog::RunCommand(int command) {
  if (command == kCommandClose) {
    accept();
  } else if (command == kCommandCancel) {
    reject();
  }
}

// Enter is Done, as on the phone, where it sends the dialog command 1; Escape stands for the
// phone's Back key.
void FullScreenDialog::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    RunCommand(kCommandClose);
    return;
  }
  const bool erases = platform_.IsSmartphone && backKey_ == BackKey::ErasesInFocusedControl;
  if (!erases || !plain || key != Qt::Key_Escape) {
    QDialog::keyPressEvent(event);
    return;
  }
  if (QWidget* focused = focusWidget()) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(focused, &press);
    QCoreApplication::sendEvent(focused, &release);
  }
  event->accept();
}

}  // namespace tw
