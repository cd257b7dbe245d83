#include "BundledResources.h"

#include <QString>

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

QPixmap ResourceBitmap(int number) {
  LoadResourcesOnce();
  return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(number));
}

QIcon ApplicationIcon() {
  LoadResourcesOnce();
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/bitmaps/1000-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

QUrl HelpContentsUrl() {
  LoadResourcesOnce();
  return QUrl(QStringLiteral("qrc:/Tidewire.htm#Main_Contents"));
}

}  // namespace tw
