/*
 * Measures and paints a document's pictures in two separate calls, each fetching the picture from
 * the document's resources again. The size is settled in intrinsicSize, and drawObject fills
 * whatever rectangle it is handed.
 */
#include "PictureHandler.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>

#include "PictureFit.h"

namespace tw {

namespace {

QImage PictureOf(QTextDocument& document, const QTextImageFormat& format) {
  const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
  // The resource may be held as either type; anything else, a missing resource included, becomes a
  // null image.
  switch (resource.userType()) {
    case QMetaType::QImage:
      return resource.value<QImage>();
    case QMetaType::QPixmap:
      return resource.value<QPixmap>().toImage();
    default:
      return QImage();
  }
}

// A side the page did not set is reported as 0, which ShownPictureSize takes as open.
QSizeF PageSize(const QTextImageFormat& format) {
  return QSizeF(format.hasProperty(QTextFormat::ImageWidth) ? format.width() : 0,
                format.hasProperty(QTextFormat::ImageHeight) ? format.height() : 0);
}

}  // namespace

// A picture that is not there keeps the room its page gave it, like a browser's empty frame.
QSizeF PictureHandler::intrinsicSize(QTextDocument* document, int, const QTextFormat& format) {
  const QTextImageFormat image = format.toImageFormat();
  const QImage picture = PictureOf(*document, image);
  if (picture.isNull()) return PageSize(image);
  // The margin is taken off both sides: a text width of 400 with margin 4 leaves 392. Zero or less
  // means no limit, which is also the outcome for a document whose text width is unset (-1).
  const qreal available = fitToWidth_ ? document->textWidth() - 2 * document->documentMargin() : 0;
  return ShownPictureSize(PageSize(image), picture.size(), available);
}

void PictureHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                const QTextFormat& format) {
  const QImage picture = PictureOf(*document, format.toImageFormat());
  if (picture.isNull()) return;
  // Saved and restored so that the smoothing hint does not carry over to the rest of the document.
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(rect, picture);
  painter->restore();
}

}  // namespace tw
