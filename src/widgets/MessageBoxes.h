#pragma once

// The program's message boxes, all with the program's name as caption. The boxes themselves are
// behind Ask, so that tests can answer them.

#include <QString>

#include "StringId.h"

class QWidget;

namespace tw {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class MessageBoxes {
public:
  virtual ~MessageBoxes() = default;

  MessageAnswer Show(QWidget* owner, const QString& text, MessageIcon icon,
                     MessageButtons buttons = MessageButtons::Ok);
  // The text comes from the string table.
  MessageAnswer ShowString(QWidget* owner, StringId text, MessageIcon icon,
                           MessageButtons buttons = MessageButtons::Ok);

protected:
  // Shows the box and waits for the answer; closing a Yes/No box any other way answers No.
  virtual MessageAnswer Ask(QWidget* owner, const QString& caption, const QString& text,
                            MessageIcon icon, MessageButtons buttons) = 0;
};

}  // namespace tw
