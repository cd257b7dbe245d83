#include "CategoryScreen.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "ChannelStore.h"

namespace tw {

CategoryScreen::CategoryScreen(QWidget* parent) : QWidget(parent), list_(new QListWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSortingEnabled(true);
  setFocusProxy(list_);
}

void CategoryScreen::Fill(const ChannelStore& store, bool newChannelsOnly) {
  Empty();
  const auto addChannels = [&](const Category& category) {
    for (const auto& channel : category.Channels()) {
      if (newChannelsOnly && channel->NewItemCount() <= 0) continue;
      list_->addItem(QString::fromStdU16String(channel->title.value_or(u"")));
    }
  };
  if (store.CategoryFilter == -1) {
    for (const auto& category : store.categories) addChannels(*category);
  } else if (const Category* shown = store.FilteredCategory()) {
    addChannels(*shown);
  }
}

void CategoryScreen::Empty() { list_->clear(); }

}  // namespace tw
