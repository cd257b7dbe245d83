/*
 * Turns the storage layout into a combo box and the selection back into a volume string. Row 0
 * stands for main memory by its position, not its text; a card's row shows the bare name, and
 * ChosenVolume puts the backslash back.
 */
#include "VolumeList.h"

#include <QKeyEvent>

#include "Resources.h"
#include "StorageLayout.h"

namespace tw {

namespace {

constexpr std::u16string_view kMainMemory = u"\\";

}  // namespace

VolumeList::VolumeList(QWidget* parent) : QComboBox(parent) {}

void VolumeList::Fill(const StorageLayout& layout, std::u16string_view current) {
  clear();
  addItem(QString::fromStdU16String(ResourceString(StringId::MainMemory)));
  int selected = 0;
  for (int index = 0; index < layout.StorageCardCount(); ++index) {
    const OptionalText name = layout.StorageCardName(index);
    // A card without a name gets no row, so rows need not match card indices; count() - 1 below is
    // the row just added.
    if (!name) continue;
    addItem(QString::fromStdU16String(*name));
    if (std::u16string(kMainMemory) + *name == current) selected = count() - 1;
  }
  setCurrentIndex(selected);
}

std::optional<std::u16string> VolumeList::ChosenVolume() const {
  const int index = currentIndex();
  if (index < 0) return std::nullopt;
  std::u16string volume(kMainMemory);
  if (index > 0) volume += currentText().toStdU16String();
  return volume;
}

void VolumeList::keyPressEvent(QKeyEvent* event) {
  const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
  if (step == 0 || event->modifiers() != Qt::NoModifier) {
    QComboBox::keyPressEvent(event);
    return;
  }
  const int next = currentIndex() + step;
  // At either end the selection stays put and does not wrap round.
  if (next >= 0 && next < count()) setCurrentIndex(next);
  event->accept();
}

}  // namespace tw
