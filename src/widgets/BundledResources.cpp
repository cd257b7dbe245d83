#include "BundledResources.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <array>
#include <optional>

// The resources live in a static library, so nothing would pull their initialiser into the program
// unless it is called by name; that has to happen outside any namespace, the unnamed one included.
static void LoadResourcesOnce() {
  static const bool loaded = [] {
    Q_INIT_RESOURCE(tidewire);
    return true;
  }();
  (void)loaded;
}

namespace tw {

namespace {

constexpr std::array<int, 7> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

QIcon DecodedApplicationIcon() {
  LoadResourcesOnce();
  QIcon icon;
  for (const int size : kIconSizes) {
    icon.addFile(QStringLiteral(":/bitmaps/1000-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

// A window takes its icon at start, but most desktops ask for one size of it, if any: the seven
// pictures are decoded when a picture is first asked for. Until then the sizes are known without
// decoding anything.
class ApplicationIconEngine : public QIconEngine {
public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Decoded().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Decoded().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Decoded().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Decoded().actualSize(size, mode, state);
  }
  // The pictures are all of the normal, off icon, as QIcon::addFile files them.
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    QList<QSize> sizes;
    if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
    for (const int size : kIconSizes) sizes.append(QSize(size, size));
    return sizes;
  }
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("tw-application-icon"); }
  QIconEngine* clone() const override { return new ApplicationIconEngine(*this); }

private:
  QIcon& Decoded() {
    if (!decoded_) decoded_ = DecodedApplicationIcon();
    return *decoded_;
  }

  std::optional<QIcon> decoded_;
};

}  // namespace

QImage ResourceBitmap(int number) {
  LoadResourcesOnce();
  // Every bitmap is a PNG. Told so, the reader decodes it at once; left to guess, it first loads
  // every image plug-in of the system, which the start-up would wait for.
  QImageReader reader(QStringLiteral(":/bitmaps/%1.png").arg(number), "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QIcon ApplicationIcon() { return QIcon(new ApplicationIconEngine); }

QUrl HelpContentsUrl() {
  LoadResourcesOnce();
  return QUrl(QStringLiteral("qrc:/Tidewire.htm#Main_Contents"));
}

}  // namespace tw
