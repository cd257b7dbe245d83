#include "MethodPage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <algorithm>

#include "CommandIds.h"
#include "DialogUnits.h"
#include "Resources.h"
#include "WizardData.h"
#include "WizardFrame.h"

namespace tw {

namespace {

// The texts of the three ways, in AddMethod order.
constexpr StringId kMethodStrings[] = {StringId::MethodSelectFromList, StringId::MethodEnterAddress,
                                       StringId::MethodImportOpml};
constexpr int kMargin = 4;
constexpr int kListHeight = 40;

}  // namespace

MethodPage::MethodPage(WizardData& data)
    : data_(data),
      question_(new QLabel(QStringLiteral("How do you want to add Channel(s)?"), this)),
      methods_(new QListWidget(this)) {
  question_->setWordWrap(true);
  QFont bold = methods_->font();
  bold.setBold(true);
  methods_->setFont(bold);
  methods_->setSelectionMode(QAbstractItemView::SingleSelection);
  methods_->installEventFilter(this);
  setFocusProxy(methods_);
}

void MethodPage::PageShow() {
  methods_->clear();
  for (const StringId text : kMethodStrings) {
    methods_->addItem(QString::fromStdU16String(ResourceString(text)));
  }
  int row = 0;
  if (data_.method == AddMethod::Address) row = 1;
  if (data_.method == AddMethod::OpmlFile) row = 2;
  methods_->setCurrentRow(row);
  methods_->setFocus();
}

void MethodPage::PageLeave() {
  switch (SelectedRow()) {
    case 1:
      data_.method = AddMethod::Address;
      break;
    case 2:
      data_.method = AddMethod::OpmlFile;
      data_.sourceIsCatalog = false;
      break;
    default:
      data_.method = AddMethod::Catalog;
      data_.sourceIsCatalog = true;
      break;
  }
}

int MethodPage::QueryPrev(int) const { return -1; }

// The three ways lead to the tree, the address page and the file page.
int MethodPage::QueryNext(int) const {
  const int row = SelectedRow();
  return row < 0 ? -1 : row + 1;
}

int MethodPage::SelectedRow() const {
  const QList<QListWidgetItem*> selected = methods_->selectedItems();
  return selected.isEmpty() ? -1 : methods_->row(selected.front());
}

bool MethodPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != methods_) return false;
  const bool press = event->type() == QEvent::KeyPress;
  if (!press && event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (enter) {
    // Going on when Enter comes up keeps its press from reaching the next page.
    if (!press && !key->isAutoRepeat()) emit commandPosted(kWizardNext);
    return true;
  }
  // The list first selects the way that starts with the digit; the posted Next runs after that.
  if (press && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) emit commandPosted(kWizardNext);
  return false;
}

void MethodPage::resizeEvent(QResizeEvent* event) {
  WizardPage::resizeEvent(event);
  const DialogUnits units(font());
  const int margin = units.X(kMargin);
  const int inner = std::max(0, width() - 2 * margin);
  question_->setGeometry(margin, units.Y(kMargin), inner, question_->heightForWidth(inner));
  // Tall enough for the three ways without scrolling.
  methods_->setGeometry(margin, question_->geometry().bottom() + 1 + units.Y(kMargin), inner,
                        units.Y(kListHeight));
}

}  // namespace tw
