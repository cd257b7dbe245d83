#pragma once

// "Save As": a file name and a storage volume, giving a path in that volume's documents folder.
// Done asks before it names a file that exists already.

#include <filesystem>
#include <optional>
#include <string_view>

#include "DialogContext.h"
#include "FullScreenDialog.h"

class QLineEdit;

namespace tw {

class VolumeList;

// The documents folder of the volume, then the name; main memory's documents folder when the
// volume has none (a card taken out). None for an empty name or volume, and when not even main
// memory has a documents folder.
std::optional<std::filesystem::path> SaveAsPath(const StorageLayout& layout,
                                                std::u16string_view volume,
                                                std::u16string_view fileName);
// A name that stays inside the folder it is put in: no "/", not "." or "..".
bool IsPlainFileName(std::u16string_view fileName);

class SaveAsDialog : public FullScreenDialog {
  Q_OBJECT

public:
  SaveAsDialog(std::u16string_view suggestedName, const DialogContext& context,
               QWidget* owner = nullptr);

  // Set when the dialog was accepted.
  const std::optional<std::filesystem::path>& ChosenPath() const { return chosen_; }

  void accept() override;

private:
  // False when the user wants to give another name.
  bool MayUse(const std::filesystem::path& path);
  void EditNameAgain();

  DialogContext context_;
  QLineEdit* name_;
  VolumeList* volumes_;
  std::optional<std::filesystem::path> chosen_;
};

// Runs the dialog modally; the path the user confirmed, none when cancelled.
std::optional<std::filesystem::path> AskSaveAs(QWidget* owner, std::u16string_view suggestedName,
                                               const DialogContext& context);

}  // namespace tw
