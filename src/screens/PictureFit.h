#pragma once

// The size a picture of an HTML page is shown at, as a pure value.

#include <QSize>
#include <QSizeF>

namespace tw {

// The size the page gives the picture, a side of 0 being left open to follow the picture's own
// proportions. When that is wider than the available width (and some width is available), the
// picture is scaled down to it, height alike.
QSizeF ShownPictureSize(QSizeF pageSize, QSize natural, qreal available);

// The box of a picture that is not there: the size the page gives it, a side of 0 taking the
// size of its alt text, which is all the box will show. Whatever the fit, it is never wider than
// the available width (when some is), since nothing of the picture would be lost by narrowing
// it; a box the page gave both sides keeps its proportions.
QSizeF MissingPictureSize(QSizeF pageSize, QSizeF altTextSize, qreal available);

}  // namespace tw
