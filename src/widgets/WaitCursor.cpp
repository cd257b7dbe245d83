/*
 * Pushes a cursor onto Qt's override stack and pops it on destruction.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tw {

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace tw
