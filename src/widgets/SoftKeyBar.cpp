/*
 * Builds a row of one or two flat buttons whose commands can be replaced while they are on screen.
 * The click handlers read the command at the moment of the click, so SetButton changes what a key
 * sends without a new connection. A popup, where the bar has one, stays with the bar and is
 * attached to the right key or detached as the key's command changes.
 */
#include "SoftKeyBar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

#include "CommandIds.h"
#include "MenuLibrary.h"

namespace tw {

namespace {

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

SoftKeyBar* SoftKeyBar::Create(int number, MenuLibrary& menus, QWidget* owner) {
  const MenuBarResource* resource = menus.Resources().MenuBar(number);
  return resource ? new SoftKeyBar(*resource, menus, owner) : nullptr;
}

SoftKeyBar::SoftKeyBar(const MenuBarResource& resource, MenuLibrary& menus, QWidget* owner)
    : QWidget(owner), number_(resource.number) {
  // Soft keys read as part of the device rather than of the page: light text on a dark strip.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(31, 59, 87));
  colours.setColor(QPalette::Button, QColor(31, 59, 87));
  colours.setColor(QPalette::ButtonText, Qt::white);
  setPalette(colours);
  setAutoFillBackground(true);

  // The layout has to be installed before AddKey, which adds to layout().
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(2);
  left_ = AddKey(resource.left);
  leftCommand_ = resource.left.command;
  connect(left_, &QPushButton::clicked, this, [this] { emit commandChosen(leftCommand_); });
  if (!resource.right) {
    layout->addStretch(1);
    return;
  }
  right_ = AddKey(*resource.right);
  // Set before UpdateRightPopup, which decides by this command whether to attach the popup.
  rightCommand_ = resource.right->command;
  if (resource.right->opensPopup) {
    popup_ = new QMenu(this);
    if (const MenuItem* menu = menus.Resources().Menu(number_); menu && menu->items.size() > 1) {
      menus.AppendItems(*popup_, menu->items[1]);
    }
  }
  UpdateRightPopup();
  // A push button with a popup opens it on a click and sends nothing.
  connect(right_, &QPushButton::clicked, this, [this] { emit commandChosen(rightCommand_); });
}

QPushButton* SoftKeyBar::AddKey(const SoftKeyButton& button) {
  auto* key = new QPushButton(ToQString(button.text), this);
  key->setFlat(true);
  // A finger's height, as on the phone.
  key->setMinimumHeight(key->fontMetrics().height() + 12);
  key->setFocusPolicy(Qt::NoFocus);
  // Ignoring the text's width lets two keys share the row equally, however long their texts are.
  key->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  layout()->addWidget(key);
  static_cast<QHBoxLayout*>(layout())->setStretchFactor(key, 1);
  return key;
}

void SoftKeyBar::PressLeft() { left_->click(); }

void SoftKeyBar::PressRight() {
  if (!right_) return;
  if (right_->menu()) {
    right_->showMenu();
  } else {
    right_->click();
  }
}

QString SoftKeyBar::LeftText() const { return left_->text(); }

QString SoftKeyBar::RightText() const { return right_ ? right_->text() : QString(); }

bool SoftKeyBar::SetButton(int command, int newCommand, const QString& text) {
  // The left key is tried first, so if both keys carry the command, just the left one changes.
  if (command == leftCommand_) {
    leftCommand_ = newCommand;
    left_->setText(text);
    return true;
  }
  // A bar without a right key keeps rightCommand_ at 0, so the pointer is tested before the
  // command is compared.
  if (right_ && command == rightCommand_) {
    rightCommand_ = newCommand;
    right_->setText(text);
    UpdateRightPopup();
    return true;
  }
  return false;
}

void SoftKeyBar::UpdateRightPopup() {
  // Needs a right key. setMenu takes no ownership, so a detached popup stays with the bar for
  // later use.
  right_->setMenu(popup_ && rightCommand_ == kCommandMenu ? popup_ : nullptr);
}

}  // namespace tw
