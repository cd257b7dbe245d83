/*
 * Pairs a spin box with a unit list whose entries carry their meaning as item data: -1 for
 * following the options, otherwise the unit's number. SetInterval selects an entry by that data,
 * and Value and Unit read it back.
 */
#include "IntervalBox.h"

#include <QComboBox>
#include <QSpinBox>

#include "Resources.h"

namespace tw {

namespace {

// Each position is stored as the unit's number, so the order must match the values of UpdateUnit.
constexpr StringId kUnitNames[] = {StringId::Minutes, StringId::Hours, StringId::Days};
constexpr int kLargestValue = 9999;

QString Text(StringId id) { return QString::fromStdU16String(ResourceString(id)); }

}  // namespace

IntervalBox::IntervalBox(Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), number_(new QSpinBox(this)), units_(new QComboBox(this)) {
  number_->setObjectName(QStringLiteral("intervalValue"));
  units_->setObjectName(QStringLiteral("intervalUnit"));
  number_->setRange(1, kLargestValue);
  if (kind_ == Kind::Channel) units_->addItem(Text(StringId::IntervalAsInOptions), -1);
  for (std::size_t unit = 0; unit < std::size(kUnitNames); ++unit) {
    units_->addItem(Text(kUnitNames[unit]), static_cast<int>(unit));
  }
  setFocusProxy(number_);
  // activated comes only from the user's choice, so SetInterval has to enable the number itself.
  connect(units_, &QComboBox::activated, this, &IntervalBox::UnitChosen);
}

void IntervalBox::SetInterval(std::int32_t value, UpdateUnit unit) {
  const bool followsOptions = kind_ == Kind::Channel && value == -1;
  // The spin box holds values to its range: 0 becomes 1, and 20000 becomes 9999.
  number_->setValue(followsOptions ? 1 : value);
  unnamedUnit_ = unit;
  // findData gives -1 for a unit without an entry; nothing is then selected, and Unit returns
  // unnamedUnit_.
  units_->setCurrentIndex(units_->findData(followsOptions ? -1 : static_cast<int>(unit)));
  number_->setEnabled(!followsOptions);
}

std::int32_t IntervalBox::Value() const { return FollowsOptions() ? -1 : number_->value(); }

UpdateUnit IntervalBox::Unit() const {
  if (units_->currentIndex() < 0 || FollowsOptions()) return unnamedUnit_;
  return UpdateUnit{units_->currentData().toInt()};
}

// With nothing selected the data is invalid and converts to 0, so an unnamed unit does not count
// as following the options.
bool IntervalBox::FollowsOptions() const { return units_->currentData().toInt() == -1; }

void IntervalBox::UnitChosen() { number_->setEnabled(!FollowsOptions()); }

void IntervalBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The number takes what four digits need; the unit the rest.
  const int numberWidth = std::min(width() / 2, number_->sizeHint().width());
  // In a width of 100 with a hint of 60, the number gets 50 and the unit 46 from 54 on.
  const int gap = 4;
  number_->setGeometry(0, 0, numberWidth, height());
  units_->setGeometry(numberWidth + gap, 0, std::max(0, width() - numberWidth - gap), height());
}

}  // namespace tw
