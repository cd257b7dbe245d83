#pragma once

// The options are written as soon as they change, not only on the way out, so that a crash or a
// kill loses none of them. A data-folder move above all must reach the file at once: the next
// start would otherwise look for the channels in the folder they have just left.

class QWidget;

namespace tw {

struct AppOptions;
class MessageBoxes;

// Writes the options now; a file that cannot be written is said in a message box.
void SaveOptions(const AppOptions& options, MessageBoxes& messages, QWidget* owner);

}  // namespace tw
