/*
 * Asks for a file name and a volume and joins them into one path. AskSaveAs runs the dialog;
 * accept() checks the name, builds the path with SaveAsPath and lets MayUse ask about a file
 * already there. A refused name keeps the dialog open for another try, while an empty name or a
 * missing volume or folder ends it as if cancelled. No file is written here: the caller gets just
 * the path.
 */
#include "SaveAsDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <system_error>

#include "ChannelStore.h"
#include "CommandIds.h"
#include "DialogLabel.h"
#include "DialogPage.h"
#include "EditMenu.h"
#include "MessageBoxes.h"
#include "StorageLayout.h"
#include "Text.h"
#include "VolumeList.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr int kDesignedHeight = 105;
constexpr std::size_t kNameLimit = 519;
// Must stay the same string that VolumeList gives for main memory.
constexpr std::u16string_view kMainMemory = u"\\";

QString PathText(const fs::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

std::optional<fs::path> SaveAsPath(const StorageLayout& layout, std::u16string_view volume,
                                   std::u16string_view fileName) {
  if (volume.empty() || fileName.empty()) return std::nullopt;
  std::optional<fs::path> folder = layout.DocumentsFolderOf(volume);
  if (!folder) folder = layout.DocumentsFolderOf(kMainMemory);
  if (!folder) return std::nullopt;
  // An absolute name would replace the folder in this join and ".." would lead out of it, so
  // accept() puts the name through IsPlainFileName first.
  return *folder / ToNarrow(fileName);
}

// An empty name passes, as accept() has dealt with it before. A NUL is refused because system
// calls would end the path there.
bool IsPlainFileName(std::u16string_view fileName) {
  return fileName != u"." && fileName != u".." && fileName.find(u'/') == std::u16string_view::npos &&
         fileName.find(u'\0') == std::u16string_view::npos;
}

SaveAsDialog::SaveAsDialog(std::u16string_view suggestedName, const DialogContext& context,
                           QWidget* owner)
    : FullScreenDialog(QStringLiteral("Save As"), kMenuDialog, SoftKeys::Always,
                       BackKey::ErasesInFocusedControl, context.platform, owner),
      context_(context),
      name_(new QLineEdit),
      volumes_(new VolumeList) {
  name_->setObjectName(QStringLiteral("fileName"));
  volumes_->setObjectName(QStringLiteral("volumes"));
  InstallEditMenu(*name_);
  auto* page = new DialogPage(kDesignedHeight);
  page->Place(*NewDialogLabel(QStringLiteral("File Name:"), LabelWeight::Bold),
              QRect(4, 4, 140, 12), Placement::Stretched);
  page->Place(*name_, QRect(4, 20, 140, 14), Placement::Stretched);
  page->Place(*NewDialogLabel(QStringLiteral("Location:"), LabelWeight::Bold),
              QRect(4, 40, 140, 12), Placement::Stretched);
  // The list and its arrows are one control here, reaching as far as the pair did.
  page->Place(*volumes_, QRect(4, 56, 144, 12), Placement::Stretched);
  SetBody(page);
  name_->setText(QString::fromStdU16String(std::u16string(suggestedName)));
  volumes_->Fill(context_.layout, context_.store.Options().StorageVolume);
  name_->setFocus();
}

void SaveAsDialog::accept() {
  const std::u16string name = CopyText(name_->text().toStdU16String(), kNameLimit);
  const std::optional<std::u16string> volume = volumes_->ChosenVolume();
  // An empty box counts as Cancel, without a message.
  if (name.empty() || !volume) {
    reject();
    return;
  }
  if (!IsPlainFileName(name)) {
    context_.messages.Show(
        this,
        QStringLiteral("'%1' cannot be used as a file name: a name must not contain '/'.")
            .arg(QString::fromStdU16String(name)),
        MessageIcon::Warning);
    EditNameAgain();
    return;
  }
  const std::optional<fs::path> path = SaveAsPath(context_.layout, *volume, name);
  if (!path) {
    reject();
    return;
  }
  if (!MayUse(*path)) {
    EditNameAgain();
    return;
  }
  // Stored before the base class ends the dialog, so that ChosenPath() is filled by the time
  // exec() reports acceptance.
  chosen_ = path;
  FullScreenDialog::accept();
}

// Whatever is copied to the path replaces what is there, so the user is asked first.
bool SaveAsDialog::MayUse(const fs::path& path) {
  std::error_code error;
  // Links are not followed: a link to a folder, or one whose target is gone, gets the replace
  // question like a file.
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status)) return true;
  if (fs::is_directory(status)) {
    context_.messages.Show(this,
                           QStringLiteral("'%1' is a folder. Please choose another name.")
                               .arg(PathText(path)),
                           MessageIcon::Warning);
    return false;
  }
  const MessageAnswer answer = context_.messages.Show(
      this, QStringLiteral("'%1' already exists. Do you want to replace it?").arg(PathText(path)),
      MessageIcon::Question, MessageButtons::YesNo);
  // Closing the question without Yes counts as No.
  return answer == MessageAnswer::Yes;
}

void SaveAsDialog::EditNameAgain() {
  name_->setFocus();
  name_->selectAll();
}

std::optional<fs::path> AskSaveAs(QWidget* owner, std::u16string_view suggestedName,
                                  const DialogContext& context) {
  SaveAsDialog dialog(suggestedName, context, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Returned by value, since the reference from ChosenPath() ends with the local dialog.
  return dialog.ChosenPath();
}

}  // namespace tw
