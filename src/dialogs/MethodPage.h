#pragma once

// The add-channel wizard's first page: how to add channels. A digit key picks the way whose text
// starts with it and goes on at once, as Enter does.

#include "WizardPage.h"

class QLabel;
class QListWidget;

namespace tw {

struct WizardData;

class MethodPage : public WizardPage {
  Q_OBJECT

public:
  explicit MethodPage(WizardData& data);

  void PageShow() override;
  void PageLeave() override;
  int QueryPrev(int current) const override;
  int QueryNext(int current) const override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // The row chosen; -1 for none.
  int SelectedRow() const;

  WizardData& data_;
  QLabel* question_;
  QListWidget* methods_;
};

}  // namespace tw
