#pragma once

// The pictures and the help page are compiled into the program (resources/tidewire.qrc) under
// ":/bitmaps/<number>.png" and ":/Tidewire.htm".

#include <QIcon>
#include <QImage>
#include <QUrl>

namespace tw {

// The bitmap by its number, as drawn: the 16 x 16 icons keep pure red where they are see-through
// (WithTransparentColour clears it). A null image when there is no such bitmap.
QImage ResourceBitmap(int number);
// Icon 1000 in every size it is drawn in.
QIcon ApplicationIcon();
// The help page at its table of contents.
QUrl HelpContentsUrl();

}  // namespace tw
