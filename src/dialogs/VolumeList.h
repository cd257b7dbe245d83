#pragma once

// The one-line list of storage volumes with its arrows: "Main Memory" first, then the storage
// cards in the order they are found. Left and Right step through it as the phone's spin arrows
// did; opening it shows the whole list.

#include <QComboBox>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

class StorageLayout;

class VolumeList : public QComboBox {
  Q_OBJECT

public:
  explicit VolumeList(QWidget* parent = nullptr);

  // Selects the card whose volume is `current` exactly (letter case counts), else main memory.
  void Fill(const StorageLayout& layout, std::u16string_view current);
  // "\" for main memory, "\" and the card's name for a card; none when nothing is selected.
  std::optional<std::u16string> ChosenVolume() const;

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tw
