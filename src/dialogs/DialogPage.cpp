/*
 * Keeps a dialog's controls in place as its width and font change. Place() records each control
 * with its designed rectangle, and Layout() works out the positions anew from those records, so
 * that rounding does not build up. A resize, a font change and a newly placed control all lead to
 * the same Layout().
 */
#include "DialogPage.h"

#include <QEvent>
#include <algorithm>

#include "DialogUnits.h"

namespace tw {

QRect PlaceControl(const DialogUnits& units, const QRect& designed, Placement placement,
                   int clientWidth) {
  QRect placed =
      units.Rect(designed.x(), designed.y(), designed.width(), designed.height());
  switch (placement) {
    case Placement::AsDesigned:
      break;
    case Placement::Stretched:
      // QRect's right edge is inclusive, hence the 1: with left 8 on a page 200 wide, right
      // becomes 191 and 8 pixels stay free on either side.
      placed.setRight(clientWidth - placed.left() - 1);
      break;
    case Placement::Centred:
      // Cut to the page rather than pushed out of it on both sides.
      placed.setWidth(std::min(placed.width(), clientWidth));
      placed.moveLeft((clientWidth - placed.width()) / 2);
      break;
  }
  return placed;
}

DialogPage::DialogPage(int designedHeight, QWidget* parent)
    : QWidget(parent), designedHeight_(designedHeight) {
  setMinimumHeight(DialogUnits(font()).Y(designedHeight_));
}

void DialogPage::Place(QWidget& control, const QRect& designed, Placement placement) {
  control.setParent(this);
  controls_.push_back({&control, designed, placement});
  Layout();
}

void DialogPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void DialogPage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  setMinimumHeight(DialogUnits(font()).Y(designedHeight_));
  Layout();
}

void DialogPage::Layout() {
  if (width() <= 0 || height() <= 0) return;
  const DialogUnits units(font());
  for (const PlacedControl& placed : controls_) {
    placed.control->setGeometry(
        PlaceControl(units, placed.designed, placed.placement, width()));
  }
}

}  // namespace tw
