#pragma once

// The controls of a dialog, each placed by its rectangle in dialog units (of the page's font) and
// placed again whenever the page's width changes, so that one dialog fills the width of every
// screen: a stretched control keeps its left edge and moves its right edge to leave a right
// margin equal to its left one; a centred control keeps its top and size in the middle of the
// width, cut to the width where it is wider. Nothing is placed while the page is empty.

#include <QRect>
#include <QWidget>
#include <vector>

namespace tw {

class DialogUnits;

enum class Placement { AsDesigned, Stretched, Centred };

// Where a control of that rectangle (dialog units) goes on a page `clientWidth` pixels wide.
QRect PlaceControl(const DialogUnits& units, const QRect& designed, Placement placement,
                   int clientWidth);

class DialogPage : public QWidget {
  Q_OBJECT

public:
  // The page never gets lower than the designed height, so a scroll area around it scrolls.
  DialogPage(int designedHeight, QWidget* parent = nullptr);

  // The page takes the control as its child.
  void Place(QWidget& control, const QRect& designed, Placement placement);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  struct PlacedControl {
    QWidget* control;
    QRect designed;
    Placement placement;
  };

  void Layout();

  const int designedHeight_;
  std::vector<PlacedControl> controls_;
};

}  // namespace tw
