/*
 * Carries out what refresh completions ask of the screens and keeps count of the wait cursors it
 * has set.
 */
#include "ScreenCompletions.h"

#include <QCursor>
#include <QGuiApplication>

#include "AppObjects.h"
#include "CategoryScreen.h"
#include "HeadlinesScreen.h"
#include "MainWindow.h"

namespace tw {

ScreenCompletions::ScreenCompletions(MainWindow& window, AppObjects& objects)
    : window_(window), objects_(objects) {}

// Otherwise a wait cursor still held would outlast this object.
ScreenCompletions::~ScreenCompletions() { ShowArrowCursor(); }

void ScreenCompletions::HoldWaitCursor() {
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  ++heldWaitCursors_;
}

void ScreenCompletions::FillHeadlines(const ChannelPtr& channel) {
  objects_.Headlines().ShowChannel(channel);
}

void ScreenCompletions::ShowHeadlinesScreen() { window_.ShowScreen(ScreenId::Headlines); }

void ScreenCompletions::SelectChannelRow(const ChannelPtr& channel) {
  if (channel) objects_.Category().SelectChannel(*channel);
}

void ScreenCompletions::ShowArrowCursor() {
  // Qt stacks override cursors, so each hold needs its own restore; the count leaves cursors set
  // elsewhere to their owners.
  for (; heldWaitCursors_ > 0; --heldWaitCursors_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace tw
