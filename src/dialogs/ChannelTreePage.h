#pragma once

// The add-channel wizard's tree: "All Categories", the categories of the catalog or of the chosen
// file, and under each the channels that are not subscribed yet, each with a check box. Ticking a
// node ticks everything below it.

#include <QIcon>

#include "Platform.h"
#include "WizardPage.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace tw {

class ChannelStore;
class PasswordProtector;
struct WizardData;

class ChannelTreePage : public WizardPage {
  Q_OBJECT

public:
  ChannelTreePage(WizardData& data, const ChannelStore& store, PasswordProtector& passwords,
                  const Platform& platform);

  // Reads the catalog or the file again and offers what it holds; nothing when it cannot be read.
  void PageShow() override;
  void PageLeave() override;
  int QueryPrev(int current) const override;
  int QueryNext(int current) const override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void Fill();
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, const QIcon& icon,
                           int index);
  void Propagate(QTreeWidgetItem* node);
  bool HandleKey(const QKeyEvent& key);

  WizardData& data_;
  const ChannelStore& store_;
  PasswordProtector& passwords_;
  const Platform platform_;
  QLabel* prompt_;
  QTreeWidget* tree_;
  QIcon folderIcon_;
  QIcon channelIcon_;
};

}  // namespace tw
