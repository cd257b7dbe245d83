// The reader's entry: one event loop on the user-interface thread between start-up and the end.

#include <QApplication>

#include "ReaderApp.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tidewire"));
  QApplication::setOrganizationName(QStringLiteral("Quorvane"));
  QApplication::setDesktopFileName(QStringLiteral("tidewire"));
  // The program ends through the main window's shutdown alone, never because a dialog closed last.
  QApplication::setQuitOnLastWindowClosed(false);

  tw::ReaderApp reader{tw::ReaderSetup{}};
  if (!reader.Start()) return reader.StartExitCode();
  const int code = QApplication::exec();
  reader.Finish();
  return code;
}
