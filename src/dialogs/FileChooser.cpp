/*
 * Runs Qt's modal open-file dialog at each call and turns its answer into a path, or none when it
 * was cancelled.
 */
#include "FileChooser.h"

#include <QFileDialog>

namespace tw {

FileChooser DesktopOpmlChooser() {
  return [](QWidget* parent) -> std::optional<std::filesystem::path> {
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Import from OPML file"), QString(),
                                     QStringLiteral("OPML files (*.opml *.xml);;All files (*)"));
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdU16String());
  };
}

}  // namespace tw
