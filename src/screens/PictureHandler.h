#pragma once

// Lays out and draws the pictures of an HtmlView's pages. It takes pictures only from the
// document's resources, which the view answers, so that nothing is ever read by the picture's
// name behind the view's back; and with fit to width it scales a picture wider than the page
// down to the page's width. A picture that is not there (a web address, a file that was never
// stored) shows as a framed box with its alt text, no wider than the page.

#include <QObject>
#include <QTextObjectInterface>

namespace tw {

class PictureHandler : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

public:
  using QObject::QObject;

  void SetFitToWidth(bool on) { fitToWidth_ = on; }
  bool FitsToWidth() const { return fitToWidth_; }

  QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                  const QTextFormat& format) override;

private:
  bool fitToWidth_ = true;
};

}  // namespace tw
