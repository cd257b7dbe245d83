#pragma once

// Pictures of the reader for a person to look at, written to the build folder (screenshots/).

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <algorithm>

#include "MainWindow.h"
#include "SoftKeyBar.h"

namespace tw::test {

// The window as shown; with the menu, the Menu popup drawn where it opens, above the soft keys.
inline QImage RenderWindow(MainWindow& window, bool withMenu) {
  QImage image = window.grab().toImage();
  if (!withMenu || !window.SoftKeys()) return image;
  QMenu& popup = *window.SoftKeys()->RightPopup();
  emit popup.aboutToShow();
  popup.ensurePolished();
  popup.adjustSize();
  const QImage menu = popup.grab().toImage();
  QPainter painter(&image);
  painter.drawImage(QPoint(std::max(0, image.width() - menu.width()),
                           std::max(0, window.ClientRect().height() - menu.height())),
                    menu);
  return image;
}

inline void SaveScreenshot(const QImage& image, const QString& name) {
  QDir folder(QStringLiteral(TW_SCREENSHOT_DIR));
  folder.mkpath(QStringLiteral("."));
  QVERIFY(image.save(folder.filePath(name + ".png")));
}

}  // namespace tw::test
