/*
 * Writes the options to their file and speaks up only on failure, naming the file in an error box;
 * with no path known, that name is empty.
 */
#include "OptionsSaving.h"

#include <QString>
#include <filesystem>
#include <string>

#include "MessageBoxes.h"
#include "Options.h"
#include "Resources.h"
#include "Text.h"

namespace tw {

void SaveOptions(const AppOptions& options, MessageBoxes& messages, QWidget* owner) {
  if (WriteOptions(options)) return;
  const std::string file = OptionsFilePath().value_or(std::filesystem::path()).string();
  messages.Show(
      owner, QString::fromStdU16String(ResourceString(StringId::OptionsSaveFailed, ToWide(file))),
      MessageIcon::Error);
}

}  // namespace tw
