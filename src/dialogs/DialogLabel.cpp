/*
 * Builds the dialogs' static labels with no parent, so that the code that places one must give it
 * an owner.
 */
#include "DialogLabel.h"

#include <QLabel>

namespace tw {

QLabel* NewDialogLabel(const QString& text, LabelWeight weight) {
  auto* label = new QLabel(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  if (weight == LabelWeight::Bold) {
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
  }
  return label;
}

}  // namespace tw
