#pragma once

// "Options": where the channels data is stored, and whether and how often the channels are
// updated on their own. Done with another volume chosen asks whether to move the data there and,
// on Yes, moves it and makes that volume the store's; the options file gets the new volume when
// the program ends, the channels file the updates at its next save.

#include "DialogContext.h"
#include "FullScreenDialog.h"

class QCheckBox;

namespace tw {

class IntervalBox;
class VolumeList;

class OptionsDialog : public FullScreenDialog {
  Q_OBJECT

public:
  OptionsDialog(const DialogContext& context, QWidget* owner = nullptr);

  void accept() override;

private:
  void ChangeVolume(const std::u16string& volume);

  DialogContext context_;
  VolumeList* volumes_;
  QCheckBox* autoUpdate_;
  IntervalBox* interval_;
};

// Runs the dialog modally; always 1.
int ShowOptions(QWidget* owner, const DialogContext& context);

}  // namespace tw
