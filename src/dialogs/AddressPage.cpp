/*
 * Edits the address and title of one channel in the WizardData it shares with the wizard. PageShow
 * copies both texts into the boxes and PageLeave copies them back, so they survive a move between
 * pages. The store is only read, for its next ID.
 */
#include "AddressPage.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "ChannelStore.h"
#include "ChannelTitle.h"
#include "DialogUnits.h"
#include "Text.h"
#include "WizardData.h"

namespace tw {

namespace {

constexpr std::size_t kTextLimit = 519;
constexpr int kMargin = 4;

QLabel* BoldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

}  // namespace

AddressPage::AddressPage(WizardData& data, const ChannelStore& store)
    : data_(data),
      store_(store),
      addressLabel_(BoldLabel(QStringLiteral("Channel URL:"), this)),
      address_(new QLineEdit(this)),
      titleLabel_(BoldLabel(QStringLiteral("Channel Title:"), this)),
      title_(new QLineEdit(this)) {
  addressLabel_->setBuddy(address_);
  titleLabel_->setBuddy(title_);
  setFocusProxy(address_);
}

void AddressPage::PageShow() {
  address_->setText(QString::fromStdU16String(data_.address));
  // Only an empty title gets the placeholder, so a typed one survives leaving the page and
  // returning. An emptied box shows the placeholder again next time.
  if (data_.title.empty()) data_.title = PlaceholderTitle(store_.nextID);
  title_->setText(QString::fromStdU16String(data_.title));
  address_->setFocus();
}

void AddressPage::PageLeave() {
  data_.address = CopyText(address_->text().toStdU16String(), kTextLimit);
  data_.title = CopyText(title_->text().toStdU16String(), kTextLimit);
}

// Going back leads to the first page whatever the current one is; -1 is no page's index, so
// nothing follows this page.
int AddressPage::QueryPrev(int) const { return 0; }

int AddressPage::QueryNext(int) const { return -1; }

void AddressPage::resizeEvent(QResizeEvent* event) {
  WizardPage::resizeEvent(event);
  const DialogUnits units(font());
  const int margin = units.X(kMargin);
  const int inner = std::max(0, width() - 2 * margin);
  int top = units.Y(kMargin);
  for (const auto& [label, edit] : {std::pair{addressLabel_, address_}, {titleLabel_, title_}}) {
    label->setGeometry(margin, top, inner, label->sizeHint().height());
    // QRect's bottom() is the last row inside, hence the 1: a label at 10 that is 15 high has its
    // bottom at 24, and the gap starts at 25.
    top = label->geometry().bottom() + 1 + units.Y(2);
    edit->setGeometry(margin, top, inner, std::max(units.Y(12), edit->sizeHint().height()));
    top = edit->geometry().bottom() + 1 + units.Y(6);
  }
}

}  // namespace tw
