/*
 * Answers the shell with values set beforehand: the documents folder for the volume "\" alone, and
 * a preset reply for boxes and links, each recorded before the reply is returned.
 */
#include "ShellFakes.h"

namespace tw::test {

std::optional<std::filesystem::path> FolderVolumes::DocumentsFolderOf(
    std::u16string_view volume) const {
  if (volume != u"\\") return std::nullopt;
  return documents_;
}

MessageAnswer RecordingMessageBoxes::Ask(QWidget*, const QString& caption, const QString& text,
                                         MessageIcon icon, MessageButtons buttons) {
  shown.push_back({caption, text, icon, buttons});
  return answer;
}

bool RecordingUrlOpener::Open(const QUrl& url) {
  opened.push_back(url);
  return opens;
}

}  // namespace tw::test
