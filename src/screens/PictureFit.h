#pragma once

// The size a picture of an HTML page is shown at, as a pure value.

#include <QSize>
#include <QSizeF>

namespace tw {

// The size the page gives the picture, a side of 0 being left open to follow the picture's own
// proportions. When that is wider than the available width (and some width is available), the
// picture is scaled down to it, height alike.
QSizeF ShownPictureSize(QSizeF pageSize, QSize natural, qreal available);

}  // namespace tw
