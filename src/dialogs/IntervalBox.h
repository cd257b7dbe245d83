#pragma once

// An update interval as a number and its unit (Minutes, Hours, Days). For a channel the units
// are led by "As set in Options", which stands for the store-wide interval and greys the number.

#include <QWidget>
#include <cstdint>

#include "UpdateInterval.h"

class QComboBox;
class QSpinBox;

namespace tw {

class IntervalBox : public QWidget {
  Q_OBJECT

public:
  enum class Kind { StoreWide, Channel };

  explicit IntervalBox(Kind kind, QWidget* parent = nullptr);

  // A value of -1 for a channel: as set in Options. A unit without a name stays as it is until
  // another is chosen.
  void SetInterval(std::int32_t value, UpdateUnit unit);
  std::int32_t Value() const;
  UpdateUnit Unit() const;

  QSpinBox& Number() const { return *number_; }
  QComboBox& Units() const { return *units_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  bool FollowsOptions() const;
  void UnitChosen();

  const Kind kind_;
  QSpinBox* number_;
  QComboBox* units_;
  UpdateUnit unnamedUnit_ = UpdateUnit::Hours;
};

}  // namespace tw
