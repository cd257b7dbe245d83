/*
 * Supplies the Ask step of MessageBoxes with Qt dialogs; Show and ShowString are inherited
 * unchanged.
 */
#pragma once

#include "MessageBoxes.h"

namespace tw {

// Modal QMessageBox dialogs.
class QtMessageBoxes final : public MessageBoxes {
protected:
  MessageAnswer Ask(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon,
                    MessageButtons buttons) override;
};

}  // namespace tw
