#pragma once

// The static texts of the dialogs: top-aligned in their rectangles, as the phone draws them, and
// in bold where they name the control below them.

#include <QString>

class QLabel;

namespace tw {

enum class LabelWeight { Normal, Bold };

QLabel* NewDialogLabel(const QString& text, LabelWeight weight);

}  // namespace tw
