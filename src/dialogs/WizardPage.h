#pragma once

// One page of a WizardFrame. The frame tells the current page when it is shown and left, and asks
// it where Back and Next lead; a page that does not say leads to its neighbours.

#include <QWidget>

namespace tw {

class WizardPage : public QWidget {
  Q_OBJECT

public:
  using QWidget::QWidget;

  // The page has just become current and visible: it fills its controls from the wizard's data.
  virtual void PageShow() {}
  // The page stops being current, or Finish was chosen on it: it stores its input into the data.
  virtual void PageLeave() {}
  // The page Back leads to; -1 for none.
  virtual int QueryPrev(int current) const { return current - 1; }
  // The page Next leads to; -1 when this is a last page, which offers Finish instead.
  virtual int QueryNext(int current) const { return current + 1; }

signals:
  // Asks the frame to run one of its commands once the current event is done, as a key of the
  // page may (kWizardNext after a digit in a list, for one).
  void commandPosted(int command);
};

}  // namespace tw
