#pragma once

// The add-channel wizard's page for a channel typed by hand: its address and its title, which
// starts as "Channel #" and the next channel ID.

#include "WizardPage.h"

class QLabel;
class QLineEdit;

namespace tw {

class ChannelStore;
struct WizardData;

class AddressPage : public WizardPage {
  Q_OBJECT

public:
  AddressPage(WizardData& data, const ChannelStore& store);

  void PageShow() override;
  // Both texts are kept, each cut at 519 characters.
  void PageLeave() override;
  int QueryPrev(int current) const override;
  int QueryNext(int current) const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  WizardData& data_;
  const ChannelStore& store_;
  QLabel* addressLabel_;
  QLineEdit* address_;
  QLabel* titleLabel_;
  QLineEdit* title_;
};

}  // namespace tw
