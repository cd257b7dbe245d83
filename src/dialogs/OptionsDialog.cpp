/*
 * Edits the store's update settings and storage volume in one dialog. The constructor fills the
 * controls from the store; nothing is written back until accept(), which stores the update
 * settings first and turns to ChangeVolume only for a volume that differs. ChangeVolume asks, has
 * the data moved, and then works in a fixed order: save the options, trade the old folder's lock
 * for the new one, remove the old folder, and only then tell the user what did not go as asked.
 */
#include "OptionsDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <filesystem>
#include <system_error>
#include <utility>

#include "ChannelStore.h"
#include "CommandIds.h"
#include "DialogLabel.h"
#include "DialogPage.h"
#include "FolderLock.h"
#include "IntervalBox.h"
#include "MessageBoxes.h"
#include "OptionsSaving.h"
#include "Resources.h"
#include "StorageLayout.h"
#include "StorageVolumeChange.h"
#include "VolumeList.h"
#include "WaitCursor.h"

namespace tw {

namespace {

constexpr int kDesignedHeight = 105;

struct Notice {
  QString text;
  MessageIcon icon;
};

// What the user must know after the move: where files were left, or why nothing moved.
std::optional<Notice> NoticeAfter(const VolumeChange& change, const QString& place) {
  const QString oldFolder = QString::fromStdString(change.oldFolder.string());
  switch (change.result) {
    case VolumeChangeResult::Unchanged:
    case VolumeChangeResult::Moved:
      return std::nullopt;
    case VolumeChangeResult::SomeFilesStayed:
      return Notice{QStringLiteral("Some files could not be moved to %1 and are still in '%2'.")
                        .arg(place, oldFolder),
                    MessageIcon::Warning};
    case VolumeChangeResult::NotMoved:
      return Notice{QStringLiteral("The channels data could not be moved to %1. Tidewire keeps "
                                   "it in '%2'.")
                        .arg(place, oldFolder),
                    MessageIcon::Error};
    case VolumeChangeResult::WorkersRunning:
      return Notice{QStringLiteral("The channels data cannot be moved while channels are "
                                   "refreshed or a podcast is downloaded. Try again when they "
                                   "have finished."),
                    MessageIcon::Warning};
    case VolumeChangeResult::FolderInUse:
      return Notice{QStringLiteral("The channels data cannot be moved to %1 while another "
                                   "program uses the data there.")
                        .arg(place),
                    MessageIcon::Warning};
  }
  // The switch names every result and has no default, so that a compiler can warn about one added
  // later; this line serves values outside the enumeration.
  return std::nullopt;
}

}  // namespace

OptionsDialog::OptionsDialog(const DialogContext& context, QWidget* owner)
    : FullScreenDialog(QStringLiteral("Options"), kMenuDialog, SoftKeys::WherePhoneHasThem,
                       BackKey::ClosesDialog, context.platform, owner),
      context_(context),
      volumes_(new VolumeList),
      autoUpdate_(
          new QCheckBox(QString::fromStdU16String(ResourceString(StringId::AutoUpdateLabel)))),
      interval_(new IntervalBox(IntervalBox::Kind::StoreWide)) {
  volumes_->setObjectName(QStringLiteral("volumes"));
  autoUpdate_->setObjectName(QStringLiteral("autoUpdate"));
  auto* page = new DialogPage(kDesignedHeight);
  page->Place(*NewDialogLabel(QStringLiteral("Store channels data:"), LabelWeight::Bold),
              QRect(4, 8, 136, 12), Placement::AsDesigned);
  // The list and its arrows are one control here, reaching as far as the pair did.
  page->Place(*volumes_, QRect(4, 24, 148, 12), Placement::Stretched);
  page->Place(*autoUpdate_, QRect(4, 46, 148, 10), Placement::Stretched);
  // Set in by 12 below the check box that enables it and narrower by 12, so that both end at 152.
  page->Place(*interval_, QRect(16, 60, 136, 14), Placement::Stretched);
  SetBody(page);
  volumes_->Fill(context_.layout, context_.store.Options().StorageVolume);
  const ChannelStore& store = context_.store;
  autoUpdate_->setChecked(store.autoUpdate);
  interval_->SetInterval(store.updateValue, store.updateUnit);
  // The toggled signal reports changes only and is connected after setChecked, so the first state
  // is set by hand.
  interval_->setEnabled(store.autoUpdate);
  connect(autoUpdate_, &QCheckBox::toggled, interval_, &QWidget::setEnabled);
  volumes_->setFocus();
}

void OptionsDialog::accept() {
  ChannelStore& store = context_.store;
  store.autoUpdate = autoUpdate_->isChecked();
  // Read even when the box is greyed out, so turning updates off keeps the interval.
  store.updateValue = interval_->Value();
  store.updateUnit = interval_->Unit();
  const std::optional<std::u16string> chosen = volumes_->ChosenVolume();
  if (chosen && *chosen != context_.store.Options().StorageVolume) ChangeVolume(*chosen);
  FullScreenDialog::accept();
}

void OptionsDialog::ChangeVolume(const std::u16string& volume) {
  // The name as the list shows it: a volume "\Card" reads "Card" in the messages.
  const QString place = volumes_->currentText();
  const MessageAnswer answer = context_.messages.Show(
      this, QStringLiteral("Do you want to move the channels data to %1?").arg(place),
      MessageIcon::Question, MessageButtons::YesNo);
  // No leaves the volume as it was, but accept() goes on to close the dialog with the update
  // settings stored.
  if (answer != MessageAnswer::Yes) return;
  VolumeChange change;
  {
    // The inner block ends the wait cursor before any message box comes up.
    const WaitCursor wait;
    change = ChangeStorageVolume(context_.store, context_.layout, context_.workersRunning, volume);
  }
  // The store works in the new folder from now on, and so must the next start.
  if (change.result == VolumeChangeResult::Moved ||
      change.result == VolumeChangeResult::SomeFilesStayed) {
    SaveOptions(context_.store.Options(), context_.messages, this);
  }
  // The change hands over a held lock only if the store has switched, so a refused move keeps the
  // old lock and the old folder.
  if (context_.folderLock && change.newFolderLock.Held()) {
    // Letting go of the old lock takes its file away, and with it what kept the old folder.
    *context_.folderLock = std::move(change.newFolderLock);
    std::error_code ignored;
    // remove() takes only an empty directory: with files left behind it fails, and they stay where
    // the notice says they are.
    std::filesystem::remove(change.oldFolder, ignored);
  }
  if (const auto notice = NoticeAfter(change, place)) {
    context_.messages.Show(this, notice->text, notice->icon);
  }
}

int ShowOptions(QWidget* owner, const DialogContext& context) {
  OptionsDialog dialog(context, owner);
  dialog.exec();
  return 1;
}

}  // namespace tw
