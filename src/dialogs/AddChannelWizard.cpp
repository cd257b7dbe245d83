/*
 * Runs the add-channel wizard and carries its outcome into the store. The pages fill one
 * WizardData that lives on Run's stack, and after a finished run ApplyWizardData turns it into
 * channels according to the method it records.
 */
#include "AddChannelWizard.h"

#include <memory>

#include "AddressPage.h"
#include "ChannelStore.h"
#include "ChannelTitle.h"
#include "ChannelTreePage.h"
#include "MethodPage.h"
#include "OpmlFilePage.h"
#include "Resources.h"
#include "TypedAddress.h"
#include "WizardData.h"
#include "WizardFrame.h"

namespace tw {

AddChannelWizard::AddChannelWizard(ChannelStore& store, const StorageLayout& layout,
                                   PasswordProtector& passwords, const Platform& platform)
    : store_(store), layout_(layout), passwords_(passwords), platform_(platform) {}

bool AddChannelWizard::Run(QWidget* parent) {
  // Declared before the frame so that it is destroyed after it: pages hold references to it.
  WizardData data;
  WizardFrame frame(platform_, parent);
  frame.SetTitle(QString::fromStdU16String(ResourceString(StringId::AddChannelTitle)));
  // The order counts, since pages name each other by index: AddressPage goes back to 0, this page.
  frame.AddPage(std::make_unique<MethodPage>(data));
  frame.AddPage(std::make_unique<ChannelTreePage>(data, store_, passwords_, platform_));
  frame.AddPage(std::make_unique<AddressPage>(data, store_));
  frame.AddPage(std::make_unique<OpmlFilePage>(data, store_, layout_, chooser_));
  if (!frame.Run()) return false;
  ApplyWizardData(data, store_);
  return true;
}

void ApplyWizardData(const WizardData& data, ChannelStore& store) {
  if (data.method == AddMethod::Address) {
    // An emptied title box leaves the placeholder, which the feed's own title replaces later.
    const bool untitled = TrimSpace(data.title).empty();
    // A title of blanks alone counts as empty; any other is passed on with its blanks.
    store.AddChannelByUrl(TypedFeedAddress(data.address),
                          untitled ? PlaceholderTitle(store.nextID) : data.title);
  } else {
    store.MergeCategories(data.chosen);
  }
}

}  // namespace tw
