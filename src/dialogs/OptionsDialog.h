#pragma once

// "Options": where the channels data is stored. Done with another volume chosen asks whether to
// move the data there and, on Yes, moves it and makes that volume the store's; the options file
// gets the new volume when the program ends.

#include "DialogContext.h"
#include "FullScreenDialog.h"

namespace tw {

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
};

// Runs the dialog modally; always 1.
int ShowOptions(QWidget* owner, const DialogContext& context);

}  // namespace tw
