#pragma once

// The add-channel wizard's choice of an OPML file: the ".opml" files in the documents folder of
// the volume the data lives on, in name order, with up and down arrows beside the list. Given a
// file chooser, the list ends with "Browse...", which asks for any file anywhere and lists it.

#include <filesystem>
#include <optional>

#include "FileChooser.h"
#include "WizardPage.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace tw {

class ChannelStore;
class StorageLayout;
struct WizardData;

class OpmlFilePage : public WizardPage {
  Q_OBJECT

public:
  OpmlFilePage(WizardData& data, const ChannelStore& store, const StorageLayout& layout,
               FileChooser chooser = {});

  void PageShow() override;
  // The chosen file becomes the tree's source; with none chosen the path stays as it was.
  void PageLeave() override;
  int QueryPrev(int current) const override;
  int QueryNext(int current) const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Step(int rows);
  void AddBrowseEntry();
  void Browse(QListWidgetItem* item);

  WizardData& data_;
  const ChannelStore& store_;
  const StorageLayout& layout_;
  FileChooser chooser_;
  std::optional<std::filesystem::path> folder_;
  QLabel* label_;
  QListWidget* files_;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace tw
