#pragma once

// "About Tidewire": the logo banner that fits the screen's width, the program's name in bold, its
// version, what it is, its licence and where it keeps its data. OK closes it.

#include <QString>
#include <filesystem>
#include <optional>

#include "DialogContext.h"
#include "FullScreenDialog.h"

class QLabel;

namespace tw {

// Below this width of the box the small banner is shown, from it on the large one.
inline constexpr int kLargeLogoMinimumWidth = 220;

class AboutBox : public FullScreenDialog {
  Q_OBJECT

public:
  // Without a data folder the last line says that there is none.
  AboutBox(const std::optional<std::filesystem::path>& dataFolder, const Platform& platform,
           QWidget* owner = nullptr);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void ShowFittingLogo();
  void ElideDataFolder();

  QLabel* largeLogo_;
  QLabel* smallLogo_;
  QLabel* dataFolder_;
  QString dataFolderText_;
};

void ShowAboutBox(QWidget* owner, const DialogContext& context);

}  // namespace tw
