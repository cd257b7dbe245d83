/*
 * Shows a list of files and hands the selected one to the wizard as a path. Each showing rebuilds
 * the list from the store's current volume, so a file added by browsing is there only until the
 * next one. Rows come in three kinds, told apart by their data roles: a bare name in the folder, a
 * file with its full path, and the entry that opens the chooser. Leaving the page turns the
 * selected row into the shared path.
 */
#include "OpmlFilePage.h"

#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <algorithm>
#include <system_error>
#include <utility>

#include "ChannelStore.h"
#include "DialogUnits.h"
#include "StorageLayout.h"
#include "Text.h"
#include "WizardData.h"

namespace tw {

namespace {

constexpr int kMargin = 4;
constexpr int kListHeight = 64;
// Rows with a path of their own: the entry that browses, and the files it brought.
constexpr int kPathRole = Qt::UserRole;
constexpr int kBrowseRole = Qt::UserRole + 1;

// Names of the folder's files that end in ".opml" in any letter case, in name order (letter case
// ignored).
QStringList OpmlFileNames(const std::filesystem::path& folder) {
  QStringList names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    // An entry whose type cannot be read is passed over; the loop goes on, as increment() replaces
    // the error with its own result.
    if (!entry->is_regular_file(error)) continue;
    const std::u16string name = entry->path().filename().u16string();
    // The length test keeps substr in range and leaves out a file named just ".opml"; "a.OPML" has
    // six characters and passes.
    if (name.size() > 5 && SameText(std::u16string_view(name).substr(name.size() - 5), u".opml")) {
      names.append(QString::fromStdU16String(name));
    }
  }
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  return names;
}

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

OpmlFilePage::OpmlFilePage(WizardData& data, const ChannelStore& store, const StorageLayout& layout,
                           FileChooser chooser)
    : data_(data),
      store_(store),
      layout_(layout),
      chooser_(std::move(chooser)),
      label_(new QLabel(QStringLiteral("Select File:"), this)),
      files_(new QListWidget(this)),
      up_(ArrowButton(Qt::UpArrow, this)),
      down_(ArrowButton(Qt::DownArrow, this)) {
  QFont bold = label_->font();
  bold.setBold(true);
  label_->setFont(bold);
  label_->setBuddy(files_);
  files_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(up_, &QToolButton::clicked, this, [this] { Step(-1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(files_, &QListWidget::itemActivated, this, &OpmlFilePage::Browse);
  connect(files_, &QListWidget::itemClicked, this, &OpmlFilePage::Browse);
  setFocusProxy(files_);
}

void OpmlFilePage::PageShow() {
  files_->clear();
  folder_ = layout_.DocumentsFolderOf(store_.Options().StorageVolume);
  if (folder_) files_->addItems(OpmlFileNames(*folder_));
  AddBrowseEntry();
  // With no files listed this is "Browse...", which PageLeave does not take for a file.
  if (files_->count() > 0) files_->setCurrentRow(0);
  files_->setFocus();
}

void OpmlFilePage::PageLeave() {
  const QList<QListWidgetItem*> selected = files_->selectedItems();
  if (selected.isEmpty() || selected.front()->data(kBrowseRole).toBool()) return;
  const QString path = selected.front()->data(kPathRole).toString();
  // A browsed file brings its full path; a name such as "news.opml" is joined to the folder that
  // PageShow listed.
  if (!path.isEmpty()) {
    data_.opmlPath = std::filesystem::path(path.toStdU16String());
  } else if (folder_) {
    data_.opmlPath = *folder_ / std::filesystem::path(selected.front()->text().toStdU16String());
  }
}

void OpmlFilePage::AddBrowseEntry() {
  // Browse calls the chooser untested, and only this entry gets it that far.
  if (!chooser_) return;
  auto* browse = new QListWidgetItem(QStringLiteral("Browse..."), files_);
  browse->setData(kBrowseRole, true);
}

// The chosen file joins the list above "Browse..." and is selected, so that Next reads it.
void OpmlFilePage::Browse(QListWidgetItem* item) {
  if (!item || !item->data(kBrowseRole).toBool()) return;
  const std::optional<std::filesystem::path> chosen = chooser_(this);
  if (!chosen) return;
  const QString path = QString::fromStdU16String(chosen->u16string());
  auto* file = new QListWidgetItem(path);
  file->setData(kPathRole, path);
  // Inserted at the entry's own row: with "Browse..." in row 3 the file takes row 3 and the entry
  // moves to 4, so it stays last.
  files_->insertItem(files_->row(item), file);
  files_->setCurrentItem(file);
}

// The frame takes these numbers as page indices, not steps, so they depend on the order in which
// pages are added.
int OpmlFilePage::QueryPrev(int) const { return 0; }

int OpmlFilePage::QueryNext(int) const { return 1; }

void OpmlFilePage::Step(int rows) {
  // std::clamp needs an upper bound not below the lower one, and an empty list would give -1. With
  // five rows, a step down from row 4 stays at 4.
  if (files_->count() == 0) return;
  files_->setCurrentRow(std::clamp(files_->currentRow() + rows, 0, files_->count() - 1));
}

// The arrows stand right beside the list, as tall as it, and the pair keeps the page's margin on
// both sides.
void OpmlFilePage::resizeEvent(QResizeEvent* event) {
  WizardPage::resizeEvent(event);
  const DialogUnits units(font());
  const int margin = units.X(kMargin);
  const int inner = std::max(0, width() - 2 * margin);
  label_->setGeometry(margin, units.Y(kMargin), inner, label_->sizeHint().height());
  const int top = label_->geometry().bottom() + 1 + units.Y(2);
  const int listHeight = units.Y(kListHeight);
  const int arrowWidth = units.X(10);
  const int listWidth = std::max(0, inner - arrowWidth);
  files_->setGeometry(margin, top, listWidth, listHeight);
  // An odd height gives its spare pixel to the lower arrow: 65 splits into 32 and 33.
  up_->setGeometry(margin + listWidth, top, arrowWidth, listHeight / 2);
  down_->setGeometry(margin + listWidth, top + listHeight / 2, arrowWidth,
                     listHeight - listHeight / 2);
}

}  // namespace tw
