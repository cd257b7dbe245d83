/*
 * Builds a checkable tree from the parsed categories and turns its ticks back into a list of
 * chosen channels. PageShow reads the lists again and Fill gives the nodes their indices into
 * data_.parsed and into the category's channels; PageLeave follows those indices back. The parsed
 * lists must therefore keep their order and size between the two calls. A tick spreads downwards
 * through itemChanged, and the tree's signals are blocked while Fill and Propagate set states
 * themselves.
 */
#include "ChannelTreePage.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "BundledResources.h"
#include "ChannelStore.h"
#include "DialogUnits.h"
#include "OfferedChannels.h"
#include "Resources.h"
#include "TransparentColour.h"
#include "WizardData.h"

namespace tw {

namespace {

constexpr int kFolderBitmap = 1035;
constexpr int kChannelBitmap = 1024;
constexpr int kMargin = 4;
// A node's place in the parsed lists: the category's index, or the channel's in its category.
constexpr int kIndexRole = Qt::UserRole;

QIcon Icon(int bitmap) {
  return QIcon(
      QPixmap::fromImage(WithTransparentColour(ResourceBitmap(bitmap), kTransparentRed)));
}

QString NodeText(const OptionalText& text) {
  return text ? QString::fromStdU16String(*text) : QString();
}

bool IsEnter(const QKeyEvent& key) {
  return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// Needs the tree's signals unblocked: the change emits itemChanged, through which Propagate
// carries the new state to the subtree.
void Toggle(QTreeWidgetItem& node) {
  node.setCheckState(0, node.checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Works depth first and leaves the node itself alone, since its own state is the one being copied.
void SetSubtree(QTreeWidgetItem& node, Qt::CheckState state) {
  for (int child = 0; child < node.childCount(); ++child) {
    node.child(child)->setCheckState(0, state);
    SetSubtree(*node.child(child), state);
  }
}

}  // namespace

ChannelTreePage::ChannelTreePage(WizardData& data, const ChannelStore& store,
                                 PasswordProtector& passwords, const Platform& platform)
    : data_(data),
      store_(store),
      passwords_(passwords),
      platform_(platform),
      prompt_(new QLabel(QStringLiteral("Select the Channel(s) to add:"), this)),
      tree_(new QTreeWidget(this)),
      folderIcon_(Icon(kFolderBitmap)),
      channelIcon_(Icon(kChannelBitmap)) {
  prompt_->setWordWrap(true);
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  // Long titles scroll sideways rather than lose their ends, which often tell channels apart.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree_->setIconSize(QSize(16, 16));
  tree_->setRootIsDecorated(true);
  // The filter gets the tree's keys before the tree does, so HandleKey can keep Enter and Escape
  // from going further.
  tree_->installEventFilter(this);
  // A tick by mouse, Space or Enter reaches the whole subtree.
  connect(tree_, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* node, int) { Propagate(node); });
  setFocusProxy(tree_);
}

void ChannelTreePage::PageShow() {
  // Old nodes hold indices into the previous lists, so they go before the new read. When that
  // fails the tree stays empty, and PageLeave finds no root and chooses nothing.
  tree_->clear();
  if (ReadOfferedChannels(data_, store_, passwords_)) Fill();
}

void ChannelTreePage::Fill() {
  // AddNode sets texts and check states, and each change would otherwise run Propagate on a
  // half-built tree.
  const QSignalBlocker quiet(tree_);
  QTreeWidgetItem* root = AddNode(
      nullptr, QString::fromStdU16String(ResourceString(StringId::AllCategories)), folderIcon_, -1);
  QTreeWidgetItem* firstCategory = nullptr;
  for (std::size_t index = 0; index < data_.parsed.size(); ++index) {
    const Category& category = *data_.parsed[index];
    // Skipped categories make node positions differ from list positions, hence the stored index:
    // if parsed[0] is empty, the first node below the root stores 1.
    if (category.ChannelCount() == 0) continue;
    QTreeWidgetItem* node =
        AddNode(root, NodeText(category.Name()), folderIcon_, static_cast<int>(index));
    for (std::size_t at = 0; at < category.ChannelCount(); ++at) {
      const Channel& channel = *category.Channels()[at];
      // The same holds for channels: with channel 0 subscribed, the first child stores 1. A
      // category whose channels are all subscribed keeps its node, without children.
      if (store_.IsUrlSubscribed(channel.xmlUrl)) continue;
      // A channel without a title is still told apart by its address.
      AddNode(node, NodeText(channel.title ? channel.title : channel.xmlUrl), channelIcon_,
              static_cast<int>(at));
    }
    if (platform_.IsSmartphone) node->setExpanded(true);
    if (!firstCategory) firstCategory = node;
  }
  root->setExpanded(true);
  if (firstCategory) tree_->scrollToItem(firstCategory);
  tree_->setCurrentItem(firstCategory ? firstCategory : root);
  tree_->setFocus();
}

QTreeWidgetItem* ChannelTreePage::AddNode(QTreeWidgetItem* parent, const QString& text,
                                          const QIcon& icon, int index) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
  node->setText(0, text);
  node->setIcon(0, icon);
  node->setData(0, kIndexRole, index);
  // Without Qt::ItemIsAutoTristate a parent does not follow its children: unticking one channel
  // leaves its category ticked.
  node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  node->setCheckState(0, Qt::Unchecked);
  return node;
}

void ChannelTreePage::Propagate(QTreeWidgetItem* node) {
  // Otherwise each child set here would emit itemChanged and start Propagate again for its own
  // subtree.
  const QSignalBlocker quiet(tree_);
  SetSubtree(*node, node->checkState(0));
}

// Ticked category nodes without ticked channels, and the root, add nothing.
void ChannelTreePage::PageLeave() {
  // Starting from an empty list keeps a second visit to the page from adding the same channels
  // twice.
  data_.chosen.clear();
  const QTreeWidgetItem* root = tree_->topLevelItem(0);
  if (!root) return;
  for (int at = 0; at < root->childCount(); ++at) {
    const QTreeWidgetItem& node = *root->child(at);
    const Category& category = *data_.parsed[node.data(0, kIndexRole).toInt()];
    Category* entry = nullptr;
    for (int child = 0; child < node.childCount(); ++child) {
      const QTreeWidgetItem& channel = *node.child(child);
      if (channel.checkState(0) != Qt::Checked) continue;
      // The first ticked channel creates the entry and later ones join it, so a category with
      // three ticked channels gives one entry of three. It takes the name of the parsed category
      // and only the ticked channels.
      if (!entry)
        entry = data_.chosen.emplace_back(std::make_unique<Category>(category.Name())).get();
      entry->AppendChannel(category.ChannelAt(channel.data(0, kIndexRole).toInt()));
    }
  }
}

// Channels from the catalog lead back to page 0, those from a file to page 3, the file page in
// MethodPage's numbering.
int ChannelTreePage::QueryPrev(int) const { return data_.sourceIsCatalog ? 0 : 3; }

int ChannelTreePage::QueryNext(int) const { return -1; }

bool ChannelTreePage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != tree_) return false;
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  return HandleKey(static_cast<const QKeyEvent&>(*event));
}

// Enter ticks the selected node (a Smartphone's when the key comes up), and neither Enter nor
// Escape in the tree may end the wizard.
bool ChannelTreePage::HandleKey(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Escape) return true;
  if (!IsEnter(key)) return false;
  const bool toggleNow =
      platform_.IsSmartphone ? key.type() == QEvent::KeyRelease : key.type() == QEvent::KeyPress;
  // Press and release are both swallowed but only one of them toggles, so one stroke changes the
  // tick once. Auto-repeats are left out, or holding Enter would flip it back and forth.
  if (toggleNow && !key.isAutoRepeat()) {
    if (QTreeWidgetItem* node = tree_->currentItem()) Toggle(*node);
  }
  return true;
}

void ChannelTreePage::resizeEvent(QResizeEvent* event) {
  WizardPage::resizeEvent(event);
  const DialogUnits units(font());
  const int margin = units.X(kMargin);
  // With characters 6 pixels wide the margin is (4 * 6 + 2) / 4 = 6 pixels, so a page 240 wide
  // leaves 228.
  const int inner = std::max(0, width() - 2 * margin);
  prompt_->setGeometry(margin, units.Y(kMargin), inner, prompt_->heightForWidth(inner));
  // The prompt wraps, so its height depends on the width and must be set before the tree gets the
  // rest. QRect's bottom() is the last row inside, hence the 1.
  const int top = prompt_->geometry().bottom() + 1 + units.Y(kMargin);
  tree_->setGeometry(margin, top, inner, std::max(0, height() - margin - top));
}

}  // namespace tw
