#pragma once

// Stand-ins for what the shell hands to the desktop, for the shell's tests.

#include <QString>
#include <QUrl>
#include <filesystem>
#include <vector>

#include "MessageBoxes.h"
#include "UrlOpener.h"
#include "Volumes.h"

namespace tw::test {

// Main memory only, with its documents in the given folder.
class FolderVolumes final : public Volumes {
public:
  explicit FolderVolumes(std::filesystem::path documents) : documents_(std::move(documents)) {}
  std::vector<std::u16string> CardNames() const override { return {}; }
  std::optional<std::filesystem::path> DocumentsFolderOf(std::u16string_view volume) const override;

private:
  std::filesystem::path documents_;
};

struct ShownMessage {
  QString caption;
  QString text;
  MessageIcon icon;
  MessageButtons buttons;
};

// Records every box and gives the answer set beforehand.
class RecordingMessageBoxes final : public MessageBoxes {
public:
  std::vector<ShownMessage> shown;
  MessageAnswer answer = MessageAnswer::Ok;

protected:
  MessageAnswer Ask(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon,
                    MessageButtons buttons) override;
};

// Records every address; `opens` false stands for a desktop with no program for it.
class RecordingUrlOpener final : public UrlOpener {
public:
  std::vector<QUrl> opened;
  bool opens = true;
  bool Open(const QUrl& url) override;
};

}  // namespace tw::test
