#pragma once

// How channels enter the program: a wizard in a WizardFrame titled "Add Channel" that picks them
// from the built-in catalog, takes a typed address, or picks them from an OPML file in the
// documents folder. What was chosen joins the store only when the wizard ends with Finish.

#include "FileChooser.h"
#include "Platform.h"

class QWidget;

namespace tw {

class ChannelStore;
class PasswordProtector;
class StorageLayout;
struct WizardData;

class AddChannelWizard {
public:
  AddChannelWizard(ChannelStore& store, const StorageLayout& layout, PasswordProtector& passwords,
                   const Platform& platform);

  // Runs the wizard over the parent's window; true when it ended with Finish.
  bool Run(QWidget* parent);

  // Where "Browse..." of the OPML page asks for a file; without one the page has no "Browse...".
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

private:
  ChannelStore& store_;
  const StorageLayout& layout_;
  PasswordProtector& passwords_;
  const Platform platform_;
  FileChooser chooser_;
};

// Adds what a finished wizard chose: the ticked channels, merged into the store's categories of
// the same names, or the typed channel, as typed, to the category the store shows.
void ApplyWizardData(const WizardData& data, ChannelStore& store);

}  // namespace tw
