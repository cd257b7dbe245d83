/*
 * Tells the text layout how large each picture is, then paints the picture into the rectangle it
 * is handed. Sizing and drawing each fetch the picture from the document's resources and take a
 * null image as missing, so they agree only while the resource stays the same. A picture that is
 * there is stretched to the rectangle; a missing one becomes a frame with its alt text.
 */
#include "PictureHandler.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>
#include <algorithm>

#include "PictureFit.h"

namespace tw {

namespace {

// Between the frame of a missing picture and its alt text, on each side.
constexpr qreal kAltTextPadding = 2;
const QColor kMissingFrame(192, 192, 192);
const QColor kAltTextInk(96, 96, 96);
constexpr int kAltTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// Any other resource type, an invalid variant included, gives a null image, which both callers
// read as missing.
QImage PictureOf(QTextDocument& document, const QTextImageFormat& format) {
  const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
  switch (resource.userType()) {
    case QMetaType::QImage:
      return resource.value<QImage>();
    case QMetaType::QPixmap:
      return resource.value<QPixmap>().toImage();
    default:
      return QImage();
  }
}

// A side the format does not set becomes 0, the value the size functions take as left open.
QSizeF PageSize(const QTextImageFormat& format) {
  return QSizeF(format.hasProperty(QTextFormat::ImageWidth) ? format.width() : 0,
                format.hasProperty(QTextFormat::ImageHeight) ? format.height() : 0);
}

QString AltText(const QTextImageFormat& format) {
  return format.stringProperty(QTextFormat::ImageAltText).simplified();
}

// Negative while the document has no text width: -1 with a margin of 4 gives -9, which the size
// functions read as no limit.
qreal AvailableWidth(const QTextDocument& document) {
  return document.textWidth() - 2 * document.documentMargin();
}

// The alt text wrapped to the width there is, framed; nothing without a text.
QSizeF AltTextBox(const QTextDocument& document, const QString& text) {
  if (text.isEmpty()) return QSizeF(0, 0);
  const qreal available = AvailableWidth(document);
  // Without a limit, 1e6 keeps lines from wrapping. On a very narrow page the room can turn
  // negative (3 - 4 = -1), so it is raised to 1 below.
  const qreal room = available > 0 ? available - 2 * kAltTextPadding : 1e6;
  const QRectF bounds =
      QFontMetricsF(document.defaultFont())
          .boundingRect(QRectF(0, 0, std::max<qreal>(room, 1), 1e6), kAltTextFlags, text);
  return bounds.size() + QSizeF(2 * kAltTextPadding, 2 * kAltTextPadding);
}

void DrawMissing(QPainter& painter, const QRectF& rect, const QTextDocument& document,
                 const QString& altText) {
  painter.save();
  painter.setClipRect(rect);
  painter.setPen(kMissingFrame);
  // A one pixel outline reaches a pixel past the rectangle's right and bottom, where the clip
  // would cut it off.
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.setPen(kAltTextInk);
  painter.setFont(document.defaultFont());
  painter.drawText(
      rect.adjusted(kAltTextPadding, kAltTextPadding, -kAltTextPadding, -kAltTextPadding),
      kAltTextFlags, altText);
  painter.restore();
}

}  // namespace

QSizeF PictureHandler::intrinsicSize(QTextDocument* document, int, const QTextFormat& format) {
  const QTextImageFormat image = format.toImageFormat();
  const QImage picture = PictureOf(*document, image);
  const qreal available = AvailableWidth(*document);
  if (picture.isNull()) {
    return MissingPictureSize(PageSize(image), AltTextBox(*document, AltText(image)), available);
  }
  // Passing 0 turns the scaling off, so without fit to width a picture may be wider than the page.
  return ShownPictureSize(PageSize(image), picture.size(), fitToWidth_ ? available : 0);
}

void PictureHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                const QTextFormat& format) {
  const QTextImageFormat image = format.toImageFormat();
  const QImage picture = PictureOf(*document, image);
  if (picture.isNull()) {
    if (!rect.isEmpty()) DrawMissing(*painter, rect, *document, AltText(image));
    return;
  }
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(rect, picture);
  painter->restore();
}

}  // namespace tw
